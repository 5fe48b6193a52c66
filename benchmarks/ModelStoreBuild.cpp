// Builds the device tree of ModelStore and a QStandardItemModel holding the
// same tree, and prints the median time of each and their ratio.
#include "datacore/ModelStore.h"
#include "devicerecords/CameraInfo.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>

namespace {

// Every device goes under one group row; both builders compare that row's child count against
// this.
constexpr int kDevices = 10000;
constexpr int kRuns = 15;

std::vector<CameraInfo> makeDevices()
{
    std::vector<CameraInfo> devices(kDevices);
    for (int i = 0; i < kDevices; ++i) {
        CameraInfo& device = devices[std::size_t(i)];
        // Zero-padded to five digits, so device 42 becomes "DEV00042".
        device.deviceId = QStringLiteral("DEV%1").arg(i, 5, 10, QLatin1Char('0'));
        device.displayId = device.deviceId;
        device.name = QStringLiteral("Camera %1").arg(i);
        // Status is 0 for every third device (i = 0, 3, 6, …) and 1 for the rest.
        device.status = i % 3 == 0 ? 0 : 1;
    }
    return devices;
}

// Takes a copy so sorting leaves the caller's samples alone; with kRuns = 15 it returns the 8th
// smallest, index 7, and for an even count it would pick the upper middle.
double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double buildModelStore(const std::vector<CameraInfo>& devices)
{
    QElapsedTimer timer;
    timer.start();
    ModelStore model;
    model.AppendItems(model.index(0, 0), devices, 0);
    // The time covers constructing the model and appending, but not its destruction, which happens
    // at return.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (model.rowCount(model.index(0, 0)) != kDevices)
        std::fprintf(stderr, "ModelStore built %d rows\n", model.rowCount(model.index(0, 0)));
    return ms;
}

// The same tree: one group row with a row per device, name as text and tool tip.
double buildStandardModel(const std::vector<CameraInfo>& devices)
{
    QElapsedTimer timer;
    timer.start();
    QStandardItemModel model;
    auto* group = new QStandardItem(QStringLiteral("my device"));
    group->setToolTip(group->text());
    for (const CameraInfo& device : devices) {
        auto* row = new QStandardItem(device.name);
        row->setToolTip(device.name);
        row->setData(device.deviceId, Qt::UserRole + 1);
        // True for status 1 or 6; makeDevices gives only 0 or 1, so this is true for two devices
        // in three.
        row->setData(device.status == 1 || device.status == 6, Qt::UserRole + 2);
        group->appendRow(row);
    }
    // The model takes ownership of the group and all its child items.
    model.appendRow(group);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (model.rowCount(model.index(0, 0)) != kDevices)
        std::fprintf(stderr, "QStandardItemModel built %d rows\n", model.rowCount(model.index(0, 0)));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The model's own debug line would mix into the report.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    const std::vector<CameraInfo> devices = makeDevices();
    std::vector<double> store;
    std::vector<double> standard;
    // Each run builds both models back to back from the same devices, so the two medians come from
    // interleaved samples.
    for (int run = 0; run < kRuns; ++run) {
        store.push_back(buildModelStore(devices));
        standard.push_back(buildStandardModel(devices));
    }
    const double storeMs = medianMs(store);
    const double standardMs = medianMs(standard);
    std::printf("devices: %d under the device group row, runs: %d, median times\n", kDevices, kRuns);
    std::printf("ModelStore::AppendItems   %8.3f ms\n", storeMs);
    std::printf("QStandardItemModel        %8.3f ms\n", standardMs);
    // A ratio above 1 means ModelStore took longer than QStandardItemModel.
    std::printf("ratio ModelStore/standard %8.3f\n", storeMs / standardMs);
    return 0;
}
