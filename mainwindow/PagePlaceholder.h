#pragma once

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

class QLabel;

// Holds the place of a page or side list of the main window whose own widget
// comes with a later part of the client. It shows its caption and takes the
// calls the main window makes on that widget, noting each in order, and has
// the signals the window listens to, so that the window's routing shows
// before the real widget exists. The real widget replaces it in the window's
// form under the same object name.
class PagePlaceholder : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit PagePlaceholder(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    // Shows a part of the real widget that already exists in place of the caption.
    void setContent(QWidget* content);

    // The calls so far, oldest first, as "name(argument)".
    QStringList calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // Of the live and playback page.
    void setVideoMode(int mode);
    // Of the device panel.
    void switchMenu(int menuId);
    void setTabHeaderVisible(bool visible);
    // Of the store list.
    void slotMemberButton();

signals:
    // Of the more-apps page and the store list.
    void signalMemberManager();
    // Of the store list.
    void signalAsistants();
    void signalAnalysis();
    void signalDigitalStoreSettings();
    // Of the more-apps page.
    void signalVideoInspection();
    // Of the inspection list.
    void signalDeviceNodeInspcDblClick(QModelIndex aIndex);
    void signalAlarmQuery();
    void signalPackageOrdering();

private:
    QLabel* m_caption;
    QStringList m_calls;
};
