#include "PreferencesSetup.h"

#include <QResource>

static void initPreferencesPictures()
{
    // Outside any namespace, as the resource macro needs.
    Q_INIT_RESOURCE(preferences_title_pictures);
    Q_INIT_RESOURCE(preferences_button_pictures);
    Q_INIT_RESOURCE(preferences_pictures);
    Q_INIT_RESOURCE(preferences_prompt_pictures);
}

namespace preferences {

void InitResources()
{
    initPreferencesPictures();
}

} // namespace preferences
