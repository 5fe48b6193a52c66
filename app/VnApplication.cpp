/*
 * Builds the client's application object. The constructor prepares the web engine sandbox,
 * registers the compiled-in resources, installs translators, then sets up plugins, meta-types,
 * style and log level, in that order: the translators and the style sheet load from those
 * resources. Initialize then starts the core singletons and wires hub and data-core signals to the
 * slots here. The update window is created on first need and kept in a shared pointer, and every
 * path that shows it goes through CenterOnDesktop. CenterOnDesktop runs the window modally unless
 * it already runs so.
 */
#include "VnApplication.h"

#include "datacore/ModelHistory.h"
#include "datacore/VnDataCore.h"
#include "devicelist/DeviceListSetup.h"
#include "devicesettings/DeviceSettingRecords.h"
#include "devicesettings/DeviceSettingsSetup.h"
#include "devicesettings/MgrPcSetting.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/MediaTypes.h"
#include "foundation/ZREventName.h"
#include "liveview/LiveViewSetup.h"
#include "mainwindow/MainWindowResources.h"
#include "media/MgrDevThumbnail.h"
#include "media/VideoMgrBase.h"
#include "media/VnCore.h"
#include "notices/NoticesSetup.h"
#include "playback/PlaybackSetup.h"
#include "preferences/PreferencesSetup.h"
#include "preferences/WgtUpdateDetail.h"
#include "preferences/WgtUpdateManager.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/VnTypes.h"
#include "provider/player/PlayerRecords.h"
#include "provider/webengine/WebEngineSandbox.h"
#include "uikit/GlobalObj.h"
#include "uikit/UiKitSetup.h"
#include "videocell/VideoCellSetup.h"
#include "webimage/MemberInfoModel.h"

#include <string>

#include <QDesktopWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Each name becomes a file "<name>_zh.qm" in the translations folder; "vms", say, loads
// ":/Oravin/Assets/transtrator/vms_zh.qm".
const char* const kTranslationModules[] = { "vms", "vnuicommon", "vnpcsettings", "vndatacore" };

} // namespace

VnApplication::VnApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    vn::PrepareWebEngineSandbox();
    RegisterResourceBundles();
    InstallTranslators(this);
    InitEnvironment();
}

VnApplication::~VnApplication() = default;

void VnApplication::RegisterResourceBundles()
{
    // The bundles live in a static library, whose self-registration the linker may drop.
    Q_INIT_RESOURCE(vornvms);
    Q_INIT_RESOURCE(translations);
    uikit::InitResources();
    mainwindow::InitResources();
    videocell::InitResources();
    liveview::InitResources();
    playback::InitResources();
    notices::InitResources();
    preferences::InitResources();
    devicelist::InitResources();
    devicesettings::InitResources();
}

void VnApplication::InstallTranslators(QObject* owner)
{
    const QString folder = QStringLiteral(":/Oravin/Assets/transtrator/");
    const auto install = [owner](const QString& file) {
        // Parented to owner, so a translator whose file fails to load is still freed along with
        // it.
        auto* translator = new QTranslator(owner);
        if (translator->load(file))
            installTranslator(translator);
        else
            VN_LOG_DEBUG("VnApplication", "no translation {}", file);
    };
    for (const char* module : kTranslationModules)
        install(folder + QStringLiteral("%1_zh.qm").arg(QLatin1String(module)));
    install(folder + QStringLiteral("widgets_zh.qm"));
    // Qt's own texts: the buttons and labels of its file and message dialogs.
    install(QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qt_zh_CN.qm")));
}

void VnApplication::InitEnvironment()
{
    // Plugins shipped beside the program come first; Qt's own stay reachable.
    addLibraryPath(applicationDirPath() + QStringLiteral("/plugins/"));
    // Runs before the first window, so queued connections made later find their argument types.
    RegisterMetaTypes();
    InitStyle();
    LoadLogConfig();
    // The shared texts are translated now, and the list delegates may paint
    // the shared pictures from the first window on.
    GlobalObj::instance();
}

void VnApplication::RegisterMetaTypes()
{
    qRegisterMetaType<void*>("void*");
    qRegisterMetaType<VnStatus>("VnStatus");
    qRegisterMetaType<VnUInt64>("VnUInt64");
    qRegisterMetaType<VnInt64>("VnInt64");
    qRegisterMetaType<VnUInt32>("VnUInt32");
    qRegisterMetaType<VnInt32>("VnInt32");
    qRegisterMetaType<VnBoolean>("VnBoolean");
    qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
    qRegisterMetaType<VIDEO_MODE>("VIDEO_MODE");
    qRegisterMetaType<POLL_TIME_E>("POLL_TIME_E");
    // The string is the type's name as written in signal signatures, and a queued signal whose
    // argument name is not registered is not delivered. For that reason SectionList, EventList and
    // SpecificRegionList are also registered under their alias names.
    qRegisterMetaType<SpecificRegionList>("std::vector<SPECIFIC_REGION>");
    qRegisterMetaType<VN_DEVICE_INFO>("VN_DEVICE_INFO");
    qRegisterMetaType<void*>("void*");
    qRegisterMetaType<LAN_PLAY_ITEM*>("LAN_PLAY_ITEM*");
    qRegisterMetaType<std::shared_ptr<CAMERA_DETAIL>>("std::shared_ptr<CAMERA_DETAIL>");
    qRegisterMetaType<std::shared_ptr<vn::DEVICE_CURRENT_SETTING_NEEDED>>(
        "std::shared_ptr<vn::DEVICE_CURRENT_SETTING_NEEDED>");
    qRegisterMetaType<std::shared_ptr<std::list<WIFI_NETWORK_ITEM>>>("std::shared_ptr<std::list<WIFI_NETWORK_ITEM>>");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<QList<ZR_VIDEO_QUALITY_E>>("QList<ZR_VIDEO_QUALITY_E>");
    qRegisterMetaType<EventList>("std::vector<EventItem>");
    qRegisterMetaType<SectionList>("std::vector<SectionItem>");
    qRegisterMetaType<QVector<std::shared_ptr<MemberInfoModel>>>("QVector<std::shared_ptr<MemberInfoModel>>");
    qRegisterMetaType<std::shared_ptr<MemberInfoModel>>("std::shared_ptr<MemberInfoModel>");
    qRegisterMetaType<SectionList>("SectionList");
    qRegisterMetaType<EventList>("EventList");
    qRegisterMetaType<EventItem>("EventItem");
    qRegisterMetaType<ZR_DEV_STATUS_E>("ZR_DEV_STATUS_E");
    // Names the hub's queued signatures use beyond the table above.
    qRegisterMetaType<SpecificRegionList>("SpecificRegionList");
    qRegisterMetaType<VIDEO_SPEED>("VIDEO_SPEED");
    qRegisterMetaType<SPLIT_SCREEN_MODE>("SPLIT_SCREEN_MODE");
    qRegisterMetaType<ZR_VIDEO_QUALITY_E>("ZR_VIDEO_QUALITY_E");
    // Names the player signals and their queued command connections use.
    qRegisterMetaType<HWND>("HWND");
    qRegisterMetaType<VIDEO_QUALITY>("VIDEO_QUALITY");
    qRegisterMetaType<QList<VIDEO_QUALITY>>("QList<VIDEO_QUALITY>");
    // Queued hand-over of the stored browsing history.
    qRegisterMetaType<std::vector<StruHistoryInfo>>("std::vector<StruHistoryInfo>");
}

void VnApplication::InitStyle()
{
    uikit::InstallFontSubstitutions();
    setFont(QFont(QStringLiteral("Microsoft YaHei")));
    // A missing or unreadable sheet leaves the text empty, and the empty sheet is still set.
    QFile qss(QStringLiteral(":/Assets/Qss/Oravin.qss"));
    QString sheet;
    if (qss.open(QIODevice::ReadOnly)) {
        sheet = QString::fromUtf8(qss.readAll());
        qss.close();
    }
    setStyleSheet(sheet);
}

QString VnApplication::LogConfigPath()
{
    // config/log_config.json is taken relative to the directory Base::GetAppDir returns.
    return QDir(Base::GetAppDir()).filePath(QStringLiteral("config/log_config.json"));
}

void VnApplication::LoadLogConfig()
{
    m_logConfig = LogLevelConfig::Read(LogConfigPath());
    // Only the client's own level is applied here; the player and buffer levels stay in
    // m_logConfig for readers of logConfig().
    SetLogLevel(m_logConfig.VmsClientLevel);
}

void VnApplication::Initialize()
{
    // The media core comes up before the data core. The thumbnail manager is attached before the
    // settings thread starts and before the connections that use it.
    Base::CSingleton<VnCore>::Instance().Initialize();
    Base::CSingleton<VnDataCore>::Instance().Initialize();
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    dataCore.setThumbnailManager(new MgrDevThumbnail(&dataCore));
    Base::CSingleton<MgrPcSetting>::Instance().startThread();
    InitializeConnect();
}

void VnApplication::InitializeConnect()
{
    ConnectAlarmDetailInfo(this);
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    connect(&dataCore, &VnDataCore::signalLoginFinish, this, &VnApplication::slotLoginFinish);
    // The first update check creates the update window through ensureUpdateManager.
    connect(&dataCore, &VnDataCore::signalCheckUpdate, this, [this] { ensureUpdateManager().startCheckUpdate(); });
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalShowCheckUpdateWnd, this,
        &VnApplication::slotCheckUpdateAgain);
    ConnectGbDeviceThumbnail(this);
}

void VnApplication::ConnectGbDeviceThumbnail(QObject* context)
{
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalAddGbDeviceThumbnail, context,
        [](const QString& deviceId) {
            // Without a thumbnail manager the request is dropped.
            if (MgrDevThumbnail* thumbnails = Base::CSingleton<VnDataCore>::Instance().thumbnailManager())
                thumbnails->RequestThumbnail(deviceId);
        });
}

void VnApplication::ConnectAlarmDetailInfo(QObject* context)
{
    connect(&Base::CSingleton<VnJsBridge>::Instance(), &VnJsBridge::signalAlarmDetailInfo, context,
        [](const QString& deviceId) {
            // Forwards to the hub with an empty second argument.
            emit Base::CSingleton<CSignalCtrlMsg>::Instance().signal_showYanganWgt(deviceId, QString());
        });
}

WgtUpdateManager& VnApplication::ensureUpdateManager()
{
    // Created once, and the two connections are made only at that creation, so they are never
    // doubled.
    if (!m_updateManager) {
        // The shared pointer is the window's one owner: a Qt parent would release it a second time.
        m_updateManager = std::make_shared<WgtUpdateManager>();
        connect(m_updateManager->getUpdateDetail(), &WgtUpdateDetail::signalUpdateProgress, this,
            &VnApplication::slotUpdateProgress);
        connect(m_updateManager.get(), &WgtUpdateManager::signalShowUpdateWnd, this,
            &VnApplication::slotShowCheckUpdateWnd);
    }
    return *m_updateManager;
}

void VnApplication::slotLoginFinish()
{
    Base::CSingleton<MgrPcSetting>::Instance().init();
}

void VnApplication::slotShowCheckUpdateWnd()
{
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(ZREventName::getInstance().pcpersonal_set_update);
    WgtUpdateManager& window = ensureUpdateManager();
    // The page is chosen before centring, because CenterOnDesktop may block in exec.
    window.showCurrentPage();
    CenterOnDesktop(&window);
}

void VnApplication::slotCheckUpdateAgain()
{
    // Set before slotShowCheckUpdateWnd shows the window, so this showing is the one it applies
    // to.
    ensureUpdateManager().askOnNextShow();
    slotShowCheckUpdateWnd();
}

void VnApplication::slotUpdateProgress(double dlProgress)
{
    WgtUpdateManager& window = ensureUpdateManager();
    // Each progress report switches to the progress page and re-centres; while the window already
    // runs modally, this only moves it.
    window.showProgressPage();
    window.setUpdateProgress(dlProgress);
    CenterOnDesktop(&window);
}

void VnApplication::CenterOnDesktop(QDialog* dialog)
{
    if (!dialog)
        return;
    // The desktop geometry spans every screen, so with two screens side by side the dialog lands
    // across their middle.
    const QRect desktop = QApplication::desktop()->geometry();
    // With a 1920×1080 desktop and a 600×400 dialog, it moves to (660, 340).
    dialog->move((desktop.width() - dialog->width()) / 2, (desktop.height() - dialog->height()) / 2);
    // A second exec on a dialog already running modally would nest another event loop, so here it
    // is only moved.
    if (dialog->isVisible() && dialog->isModal())
        return;
    dialog->exec();
}
