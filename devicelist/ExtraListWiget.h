#pragma once

#include <QWidget>

class QButtonGroup;
class QPushButton;

// The digital store's narrow side menu: "<  返回" and four picture buttons,
// exactly one of them checked, each only telling the main window which page
// to show. GUI thread only.
class ExtraListWiget : public QWidget {
    Q_OBJECT
public:
    enum ButtonId { MemberManager = 0, Analysis = 1, Assistant = 2, Settings = 3 };

    explicit ExtraListWiget(QWidget* parent = nullptr);

    QButtonGroup* buttons() const { return m_group; }

signals:
    void signalMemberManager();
    void signalAnalysis();
    void signalAsistants();
    void signalBackStore();
    void signalDigitalStoreSettings();

public slots:
    void slotBackStoreClicked();
    // Checks member management without telling anyone.
    void slotMemberButton();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
};
