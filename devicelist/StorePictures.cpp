/*
 * Takes the UI kit's shared pixmaps into a value that each store delegate keeps as its own set.
 * Calling instance first ensures the static pointers exist before they are dereferenced below.
 */
#include "StorePictures.h"

#include "uikit/GlobalObj.h"

StorePictures StorePictures::shared()
{
    // Builds the shared pictures when nothing has yet.
    GlobalObj::instance();
    StorePictures pictures;
    pictures.downArrow = *GlobalObj::s_pixDownArrow;
    pictures.rightArrow = *GlobalObj::s_pixRightArrow;
    pictures.camera = *GlobalObj::s_pixCam;
    pictures.cameraOffline = *GlobalObj::s_pixCamOffline;
    pictures.share = *GlobalObj::s_pixShare;
    pictures.noSupport = *GlobalObj::s_pixNoSupport;
    pictures.type1 = *GlobalObj::s_pixMl;
    pictures.type1Offline = *GlobalObj::s_pixMlNon;
    pictures.type2 = *GlobalObj::s_pixMensuo;
    pictures.type2Offline = *GlobalObj::s_pixMensuoNor;
    return pictures;
}
