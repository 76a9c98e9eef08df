// SPDX-License-Identifier: GPL-3.0-or-later
// The folder listing in natural order and the settings file, at the sizes that once hurt: a
// folder of tens of thousands of pictures, a settings file of 300 MB.
#include "mainwin/picturefiles.h"
#include "platform/picturenames.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QStringList names(int count)
{
    QStringList list;
    for (int i = count; i > 0; --i)
        list.append(QStringLiteral("IMG_%1 写真.%2").arg(i).arg(i % 3 == 0 ? "JPG" : "png"));
    return list;
}

void naturalSort(benchmark::State &state)
{
    const QStringList unsorted = names(int(state.range(0)));
    const solnea::NaturalOrder order;
    for (auto _ : state) {
        QStringList copy = unsorted;
        order.sort(copy);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void listFolder(benchmark::State &state)
{
    QTemporaryDir dir;
    for (const QString &name : names(int(state.range(0)))) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
    }
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(solnea::listPictureFiles(dir.path(), &ok));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Refused by its size before a byte of it is read.
void hugeSettingsFile(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("settings.ini"));
    file.open(QIODevice::WriteOnly);
    file.write("[Window]\nFolder=/tmp\n");
    file.resize(300ll << 20); // sparse
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(solnea::Settings(file.fileName()).start());
}

void saveSettings(benchmark::State &state)
{
    QTemporaryDir dir;
    solnea::Settings settings(dir.filePath("settings.ini"));
    int n = 0;
    for (auto _ : state) {
        settings.setFolder(QString::number(++n));
        benchmark::DoNotOptimize(settings.save());
    }
}

} // namespace

BENCHMARK(naturalSort)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(listFolder)->Arg(1000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(hugeSettingsFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(saveSettings)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the image plugins, for the picture endings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
