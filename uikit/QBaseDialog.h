#pragma once

#include <QDialog>

// A dialog that Esc, Return and Enter neither close nor answer.
class QBaseDialog : public QDialog {
    Q_OBJECT
public:
    explicit QBaseDialog(QWidget* parent = nullptr);

    // Esc, Return and Enter: the keys that would close a dialog or press its default button.
    static bool isDismissKey(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
