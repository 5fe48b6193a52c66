#include "WgtLogin.h"

#include "datacore/VnDataCore.h"
#include "foundation/VnDeleteLog.h"
#include "media/VnCore.h"
#include "platform/ProcessExit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QWidget* WgtLogin::s_mainWindow = nullptr;

WgtLogin::WgtLogin(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WgtLogin"));
    setWindowTitle(tr("VMS"));
    auto* layout = new QVBoxLayout(this);
    auto* lab_notice = new QLabel(tr("Sign-in is not available in this build yet."));
    lab_notice->setObjectName(QStringLiteral("lab_notice"));
    auto* pBtn_close = new QPushButton(tr("Close"));
    pBtn_close->setObjectName(QStringLiteral("pBtn_close"));
    layout->addWidget(lab_notice);
    layout->addWidget(pBtn_close);
    connect(pBtn_close, &QPushButton::clicked, this, &QDialog::close);
    resize(360, 200);
    VnDeleteLog::Instance().DeleteLogFiles();
}

WgtLogin::~WgtLogin()
{
    delete s_mainWindow;
    s_mainWindow = nullptr;
}

void WgtLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    reject();
}

void WgtLogin::reject()
{
    Base::CSingleton<VnCore>::Instance().UnIntialize();
    Base::CSingleton<VnDataCore>::Instance().UnInitialize();
    platform::EndProcessNow(0);
}
