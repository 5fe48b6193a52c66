#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>

#include <memory>

namespace vntest {

// Runs QAbstractItemModelTester on a model and collects what it reports,
// so a test can assert that the model kept every rule of the model API.
class ModelCheck {
public:
    explicit ModelCheck(QAbstractItemModel* model);
    ~ModelCheck();

    QStringList problems() const;

private:
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace vntest

#define EXPECT_MODEL_OK(check) EXPECT_TRUE((check).problems().isEmpty()) << (check).problems().join('\n').toStdString()
