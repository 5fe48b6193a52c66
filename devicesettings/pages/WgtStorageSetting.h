#pragma once

#include "provider/logbase/VnTypes.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QMovie;
class QProgressBar;

// The memory-card page: whether a card is in, how full it is, formatting it
// and its recording mode. Requests go to the settings manager; its answers
// fill the page. GUI thread only.
class WgtStorageSetting : public QWidget {
    Q_OBJECT
public:
    // What the capacity row shows for free and total bytes.
    struct Capacity {
        int percentUsed;
        QColor chunk;
        QString text;
    };
    static Capacity capacityOf(double freeBytes, double totalBytes);
    // Bytes in gigabytes to two decimals at most, without trailing zeros.
    static QString gigabytes(double bytes);

    explicit WgtStorageSetting(QWidget* parent = nullptr);

    void setCardAvailable(bool available);
    void showCardWidgets(bool available);
    void updateCapacity(double freeBytes, double totalBytes);
    // Mode 1 no recording, 2 event recording, 3 all day.
    void setRecordModel(int model);
    bool formatSdCard();
    bool changeRecordModel();
    void showLoading();
    void hideLoading();

public slots:
    void on_pBtnFormat_clicked();
    void on_pBtnSave_clicked();

private:
    void buildForm();
    void onFormatEnd(int result);

    QMovie* m_loading;
    QLabel* m_labLoading;
    QLabel* m_labStatus;
    QLabel* m_labVolume;
    QProgressBar* m_progressBar;
    QComboBox* m_recordModel;
};
