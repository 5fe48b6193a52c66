/*
 * Process-wide kit setup: registers the kit's compiled-in picture resources and maps Windows
 * Chinese font names to a CJK face.
 */
#include "UiKitSetup.h"

#include <QFont>
#include <QResource>
#include <QStringList>

static void initKitPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(uikit_pictures);
    Q_INIT_RESOURCE(uikit_shared_pictures);
    Q_INIT_RESOURCE(uikit_close_pictures);
    Q_INIT_RESOURCE(uikit_alarm_pictures);
    Q_INIT_RESOURCE(uikit_picker_pictures);
}

namespace uikit {

void InitResources()
{
    initKitPictures();
}

void InstallFontSubstitutions()
{
    // Both the English and the Chinese name of the font are mapped, since texts may name either.
    const QString cjk = QStringLiteral("Noto Sans CJK SC");
    for (const QString& windowsName : { QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑") })
        QFont::insertSubstitution(windowsName, cjk);
}

} // namespace uikit
