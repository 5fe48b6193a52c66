#pragma once

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

// The display texts and pictures several pages share: stream quality, playback
// source, speed and duration names, the split-screen button style and the
// messages of the application error codes. Texts are translated once, when
// the instance is built; the static pictures exist from then on, so the client
// builds the instance at start-up, before anything paints. GUI thread only.
class GlobalObj : public QObject {
    Q_OBJECT
public:
    using PixmapPtr = std::shared_ptr<QPixmap>;

    static GlobalObj& instance();

    QString GetQualityText(int quality) const { return m_mapQuality.value(quality); }
    QString GetPlaybackTypeText(int type) const { return m_mapPlaybackType.value(type); }
    // The first source whose shown text equals the given one exactly; 0 when none does.
    int GetPlaybackTypeByText(const QString& text) const;
    QString GetSpeedText(int speed) const { return m_mapSpeed.value(speed); }
    QString GetDurationText(int index) const { return m_mapDuration.value(index); }
    // Style sheet of the split-screen button for an n-by-n grid.
    QString GetSplitButtonStyle(int n) const;
    // The message of an application error code, "Default error" for an unknown one.
    QString GetErrorText(int code) const;

    static PixmapPtr s_pixDownArrow;
    static PixmapPtr s_pixMore;
    static PixmapPtr s_pixRightArrow;
    static PixmapPtr s_pixDevList;
    static PixmapPtr s_pixOrg;
    static PixmapPtr s_pixCam;
    static PixmapPtr s_pixCamOffline;
    static PixmapPtr s_pixMl;
    static PixmapPtr s_pixMlNon;
    static PixmapPtr s_pixMensuo;
    static PixmapPtr s_pixMensuoNor;
    static PixmapPtr s_pixSpec;
    static PixmapPtr s_pixEdit;
    static PixmapPtr s_pixTpms;
    static PixmapPtr s_pixPlay;
    static PixmapPtr s_pixLogTp;
    static PixmapPtr s_pixHistory;
    static PixmapPtr s_pixPolling;
    static PixmapPtr s_pixVerified;
    static PixmapPtr s_pixYangan;
    static PixmapPtr s_pixYanganOffline;
    static PixmapPtr s_pixShare;
    static PixmapPtr s_pixNoSupport;
    // Pictures of the device models of the local-network list, by model code.
    static QMap<QString, PixmapPtr> s_mapDevicePicture;

private:
    GlobalObj();
    void InitTables();
    void InitErrorTable();

    QMap<int, QString> m_mapQuality;
    QMap<int, QString> m_mapPlaybackType;
    QMap<int, QString> m_mapSpeed;
    QMap<int, QString> m_mapDuration;
    QMap<int, QString> m_mapError;
};
