/*
 * Holds a singleton of shared lookup tables of display texts and fills the static picture pointers
 * the pages use. The constructor builds every table once, so tr() resolves in whatever language is
 * installed at the first instance() call, and later language changes do not reach the stored
 * texts. The static pictures are assigned in InitTables, so they stay empty until that first call.
 * Lookups are map reads: an unknown key gives an empty string, except error codes, which fall back
 * to a default message.
 */
#include "GlobalObj.h"

#include <utility>

// Each static pointer is empty until InitTables assigns it, so a page that reads one before the
// first instance() call gets no picture.
GlobalObj::PixmapPtr GlobalObj::s_pixDownArrow;
GlobalObj::PixmapPtr GlobalObj::s_pixMore;
GlobalObj::PixmapPtr GlobalObj::s_pixRightArrow;
GlobalObj::PixmapPtr GlobalObj::s_pixDevList;
GlobalObj::PixmapPtr GlobalObj::s_pixOrg;
GlobalObj::PixmapPtr GlobalObj::s_pixCam;
GlobalObj::PixmapPtr GlobalObj::s_pixCamOffline;
GlobalObj::PixmapPtr GlobalObj::s_pixMl;
GlobalObj::PixmapPtr GlobalObj::s_pixMlNon;
GlobalObj::PixmapPtr GlobalObj::s_pixMensuo;
GlobalObj::PixmapPtr GlobalObj::s_pixMensuoNor;
GlobalObj::PixmapPtr GlobalObj::s_pixSpec;
GlobalObj::PixmapPtr GlobalObj::s_pixEdit;
GlobalObj::PixmapPtr GlobalObj::s_pixTpms;
GlobalObj::PixmapPtr GlobalObj::s_pixPlay;
GlobalObj::PixmapPtr GlobalObj::s_pixLogTp;
GlobalObj::PixmapPtr GlobalObj::s_pixHistory;
GlobalObj::PixmapPtr GlobalObj::s_pixPolling;
GlobalObj::PixmapPtr GlobalObj::s_pixVerified;
GlobalObj::PixmapPtr GlobalObj::s_pixYangan;
GlobalObj::PixmapPtr GlobalObj::s_pixYanganOffline;
GlobalObj::PixmapPtr GlobalObj::s_pixShare;
GlobalObj::PixmapPtr GlobalObj::s_pixNoSupport;
QMap<QString, GlobalObj::PixmapPtr> GlobalObj::s_mapDevicePicture;

namespace {

// Resource prefix that every picture path below is relative to; for example
// "HomeMenu/ico_play.png" becomes ":/Oravin/Assets/Image/HomeMenu/ico_play.png".
const QString kImages = QStringLiteral(":/Oravin/Assets/Image/");

// A missing resource still gives a non-null pointer, holding a null QPixmap, so callers unsure of
// a file must test isNull() rather than the pointer.
GlobalObj::PixmapPtr load(const QString& path)
{
    return std::make_shared<QPixmap>(kImages + path);
}

} // namespace

// Built on the first call and never deleted, so its destructor never runs at exit; the
// function-local static makes that first construction happen exactly once.
GlobalObj& GlobalObj::instance()
{
    static GlobalObj* const single = new GlobalObj;
    return *single;
}

GlobalObj::GlobalObj()
{
    InitTables();
    InitErrorTable();
}

void GlobalObj::InitTables()
{
    // Keys 0 to 2 hold fixed Chinese texts that bypass tr(), unlike the other three tables.
    m_mapQuality = { { 0, QStringLiteral("标清") }, { 1, QStringLiteral("高清") }, { 2, QStringLiteral("超清") } };
    m_mapPlaybackType = { { 1, tr("Cloud playback") }, { 2, tr("Sd playback") } };
    // Speed keys are indexes, not multipliers: 0 gives "0.25x" and 2 gives "1x".
    m_mapSpeed = { { 0, tr("0.25x") }, { 1, tr("0.5x") }, { 2, tr("1x") }, { 3, tr("2x") }, { 4, tr("4x") } };
    // Duration keys start at 1, so index 0 or 6 gives an empty string.
    m_mapDuration = { { 1, tr("30s") }, { 2, tr("60s") }, { 3, tr("90s") }, { 4, tr("120s") }, { 5, tr("180s") } };

    s_pixDownArrow = load(QStringLiteral("ico_down_arrow.png"));
    s_pixMore = load(QStringLiteral("ico_more.png"));
    s_pixRightArrow = load(QStringLiteral("ico_right_arrow.png"));
    s_pixDevList = load(QStringLiteral("ico_dev_list.png"));
    s_pixOrg = load(QStringLiteral("ico_org.png"));
    s_pixCam = load(QStringLiteral("ico_cam.png"));
    s_pixCamOffline = load(QStringLiteral("ico_cam_offline.png"));
    s_pixMl = load(QStringLiteral("icon_ml.png"));
    s_pixMlNon = load(QStringLiteral("icon_ml_non.png"));
    s_pixMensuo = load(QStringLiteral("icon_mensuo.png"));
    s_pixMensuoNor = load(QStringLiteral("icon_mensuo_nor.png"));
    s_pixSpec = load(QStringLiteral("ico_spec.png"));
    s_pixEdit = load(QStringLiteral("ico_edit.png"));
    s_pixTpms = load(QStringLiteral("HomeMenu/ico_tpms.png"));
    s_pixPlay = load(QStringLiteral("HomeMenu/ico_play.png"));
    s_pixLogTp = load(QStringLiteral("ico_log_tp.png"));
    s_pixHistory = load(QStringLiteral("ico_history.png"));
    s_pixPolling = load(QStringLiteral("VideoPolling/ico_polling.png"));
    s_pixVerified = load(QStringLiteral("LanPlay/ico_verified.png"));
    s_pixYangan = load(QStringLiteral("icon_yangan.png"));
    s_pixYanganOffline = load(QStringLiteral("icon_yangan_offline.png"));
    s_pixShare = load(QStringLiteral("share.png"));
    s_pixNoSupport = load(QStringLiteral("no_support.png"));

    // Filled in a local map and moved in with one assignment, so the static map goes straight from
    // empty to all five models.
    QMap<QString, PixmapPtr> devices;
    // Each model code is both the key and the file stem; "VCM" loads "LanPlay/VCM.png".
    for (const char* model : { "VCM", "VDB", "VPT", "VBX", "VOD" })
        devices.insert(QLatin1String(model), load(QStringLiteral("LanPlay/%1.png").arg(QLatin1String(model))));
    s_mapDevicePicture = std::move(devices);
}

void GlobalObj::InitErrorTable()
{
    // Named once so several codes carry the same translated string.
    const QString initFailed = tr("Initialization failed, please try again!");
    const QString verifyFailed = tr("Verification failure,please check the networking status of your computer!");
    // The QMap orders entries by key, so the listing order here has no effect. Code 769 has its
    // own text, which differs from verifyFailed (shared by 770 and 771) only by the final
    // exclamation mark. The codes from 528 to 537, together with 544 and 545, hold fixed Chinese
    // texts that bypass tr().
    m_mapError = {
        { 258, tr("Bad param") },
        { 513, tr("No videos were recorded during this period!") },
        { 514, tr("Play finish") },
        { 515, tr("Please select device!") },
        { 516, tr("Preview failed,unable to get video stream!") },
        { 517, tr("Playback error,unable to retrieve video stream!") },
        { 518, tr("failed to get device information!") },
        { 519, tr("There is not enough memory, please reduce the amount of video broadcast!") },
        { 520, tr("Screenshot failed, please try again!") },
        { 521, tr("Device is offline") },
        { 522, tr("Device is close") },
        { 523, tr("The device has been deleted!") },
        { 0x7E00500B, initFailed },
        { 0x7E008003, initFailed },
        { 0x7E0186A5, tr("Play timeout,video data may not generated!") },
        { 524,
            tr("The number of concurrent  for video has reached the upper limit. Please purchase the expansion "
               "service!") },
        { 769, tr("Verification failure,please check the networking status of your computer") },
        { 770, verifyFailed },
        { 771, verifyFailed },
        { 772, tr("Account or password is wrong!") },
        { 0x7F000002, tr("Data parsing failed, please try again!") },
        { 0x7F000003, tr("System error, please check the network status of the computer") },
        { 528, QStringLiteral("显卡不支持") },
        { 529, QStringLiteral("声卡不支持") },
        { 530, QStringLiteral("拉流错误") },
        { 532, QStringLiteral("该设备未开通云存储服务") },
        { 533, QStringLiteral("设备已删除") },
        { 534, QStringLiteral("设备已被取消分享") },
        { 535, QStringLiteral("设备已关闭") },
        { 531, QStringLiteral("截图失败，显存不足") },
        { 536, QStringLiteral("初始化失败， 请重试") },
        { 537, QStringLiteral("服务异常，请重试") },
        { 544, QStringLiteral("网络连接超时，请重试") },
        { 545, QStringLiteral("自定义流媒体协议错误，请重试") },
        { 546, tr("Not enough disk space") },
        { 547, tr("The folder cannot be written to") },
        { 548, tr("The file is larger than the system allows") },
        { 549, tr("The file could not be written") },
        { 550, tr("The recording file was moved or deleted") },
    };
}

// Linear scan by value with exact, case-sensitive comparison. Because the stored texts came from
// tr(), the caller must pass the text in the current language. Untranslated, "Cloud playback"
// gives 1; an unknown text gives 0, which is not a key of the table.
int GlobalObj::GetPlaybackTypeByText(const QString& text) const
{
    for (auto it = m_mapPlaybackType.cbegin(); it != m_mapPlaybackType.cend(); ++it) {
        if (it.value() == text)
            return it.key();
    }
    return 0;
}

QString GlobalObj::GetSplitButtonStyle(int n) const
{
    // Both %1 markers take n, so n = 4 gives ico_Split4.png and ico_Split4_checked.png; the
    // checked state also gets a light gray background.
    return QStringLiteral("QPushButton{\n"
                          "\tborder-image:url(:/Oravin/Assets/Image/ico_Split%1.png);\n"
                          "}\n"
                          "QPushButton:checked{\n"
                          "\tborder-image:url(:/Oravin/Assets/Image/ico_Split%1_checked.png);\n"
                          "\tbackground-color:lightgray ;\n"
                          "}\n")
        .arg(n);
}

QString GlobalObj::GetErrorText(int code) const
{
    // A single lookup; an unknown code such as 999 gives the translated "Default error".
    const auto it = m_mapError.constFind(code);
    return it != m_mapError.cend() ? it.value() : tr("Default error");
}
