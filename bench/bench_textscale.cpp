// How the text readers grow with their input: the items of a long labelled header line,
// the items of a long line whose items end in a double quote (each one a debug line), and
// tables of many distinct keys (the configuration store and the batch interpreter's
// variables). Where the earlier form is kept here ("before"), the two alternate round by
// round on the same input and the counters are the medians; the "after" series alone go
// up to sizes the earlier forms could not reach and report the cost per unit, which stays
// flat when the time grows linearly; past the caches, where memory traffic alone grows
// faster, a floor doing the same memory work alternates with them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "BatchDispatcher.h"
#include "BatchKeywords.h"
#include "BenchSupport.h"
#include "Cfg.h"
#include "ErrPoints.h"
#include "TextUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

double msOf(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One round per iteration, the order of the two sides swapped every round; other is
// "before" (the earlier form) or "floor" (the least the same work needs).
void alternate(benchmark::State& state, const char* other, const std::function<void()>& first,
               const std::function<void()>& after, double units)
{
    std::vector<double> b, a;
    bool otherFirst = true;
    for (auto _ : state) {
        if (otherFirst) {
            b.push_back(msOf(first));
            a.push_back(msOf(after));
        } else {
            a.push_back(msOf(after));
            b.push_back(msOf(first));
        }
        otherFirst = !otherFirst;
    }
    const double mb = medianOf(b), ma = medianOf(a);
    state.counters[std::string(other) + "_ms"] = mb;
    state.counters["after_ms"] = ma;
    state.counters["after_ns_per_unit"] = ma * 1e6 / units;
    state.counters[std::string(other) + "_ns_per_unit"] = mb * 1e6 / units;
    state.counters["ratio"] = ma > 0 ? mb / ma : 0;
}

void alternate(benchmark::State& state, const std::function<void()>& before,
               const std::function<void()>& after, double units)
{
    alternate(state, "before", before, after, units);
}

void afterOnly(benchmark::State& state, const std::function<void()>& after, double units)
{
    std::vector<double> a;
    for (auto _ : state)
        a.push_back(msOf(after));
    const double ma = medianOf(a);
    state.counters["after_ms"] = ma;
    state.counters["after_ns_per_unit"] = ma * 1e6 / units;
}

// ---- the earlier forms ----------------------------------------------------------------

// The rest of the line copied at every item.
QStringList itemsAfterPrefixBefore(const QString& line, const QString& prefix)
{
    QStringList items;
    QString rest = line.mid(prefix.size());
    QString item;
    while (!rest.isEmpty()) {
        rest = nextItem(rest, item);
        items << item;
    }
    return items;
}

// One debug line, naming the rest of the line, per item that ends in a double quote.
QStringList splitItemsBefore(const QString& line)
{
    QStringList items;
    QString item;
    for (qsizetype pos = 0; pos < line.size();) {
        nextItemAt(line, pos, item);
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

// The store's tables searched from the front at every definition.
struct CfgBefore {
    QStringList keys, values, rests, comments;
    QStringList upperKeys, upperValues, upperRests, upperComments;
    QStringList historyKeys, historyUpperKeys, historyValues, historyRests, historyComments;
    void define(const QString& key, const QString& value, const QString& rest,
                const QString& comment = QString())
    {
        const QString upper = key.toUpper();
        const int i = keys.indexOf(key);
        if (i >= 0) {
            values[i] = value;
            rests[i] = rest;
        } else {
            keys << key;
            values << value;
            rests << rest;
            comments << comment;
        }
        const int u = upperKeys.indexOf(upper);
        if (u >= 0) {
            upperValues[u] = value;
            upperRests[u] = rest;
        } else {
            upperKeys << upper;
            upperValues << value;
            upperRests << rest;
            upperComments << comment;
        }
        historyKeys << key;
        historyUpperKeys << upper;
        historyValues << value;
        historyRests << rest;
        historyComments << comment;
    }
};

// ---- inputs -----------------------------------------------------------------------------

const QString kWidthLabel = QStringLiteral("Width [pix]             : ");

// A labelled header line of about n characters: the label, then "12 " repeated.
QString headerLine(qsizetype n)
{
    return kWidthLabel + QStringLiteral("12 ").repeated((n - kWidthLabel.size()) / 3);
}

// About n characters of items that all end in a double quote.
QString quoteEndedItems(qsizetype n)
{
    return QStringLiteral("ab\" ").repeated(n / 4);
}

QStringList distinctKeys(int n)
{
    QStringList keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i)
        keys << QStringLiteral("Key_%1").arg(i);
    return keys;
}

}  // namespace

// ---- header lines -------------------------------------------------------------------

static void BM_HeaderLineItems(benchmark::State& state)
{
    const QString line = headerLine(state.range(0));
    alternate(
        state, [&] { benchmark::DoNotOptimize(itemsAfterPrefixBefore(line, kWidthLabel)); },
        [&] { benchmark::DoNotOptimize(itemsAfterPrefix(line, kWidthLabel)); },
        double(line.size()));
}
BENCHMARK(BM_HeaderLineItems)
    ->RangeMultiplier(2)->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(4);

static void BM_HeaderLineItemsAfter(benchmark::State& state)
{
    const QString line = headerLine(state.range(0));
    afterOnly(state, [&] { benchmark::DoNotOptimize(itemsAfterPrefix(line, kWidthLabel)); },
              double(line.size()));
}
BENCHMARK(BM_HeaderLineItemsAfter)
    ->RangeMultiplier(4)->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(7);

// A "# Size" line of an error-pixel file read whole, after only.
static void BM_ErrPointsSizeLineAfter(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("err.dat"));
    {
        QFile f(name);
        f.open(QIODevice::WriteOnly | QIODevice::Text);
        const QString size = QStringLiteral("# Size 64 64") + QStringLiteral(" 1").repeated(state.range(0) / 2);
        f.write(size.toUtf8() + "\n3 4\n5 6\n");
    }
    afterOnly(state, [&] {
        ErrPoints e;
        benchmark::DoNotOptimize(e.load(name, false));
    }, double(state.range(0)));
}
BENCHMARK(BM_ErrPointsSizeLineAfter)
    ->RangeMultiplier(4)->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(7);

// ---- item lists -------------------------------------------------------------------------

static void BM_QuoteEndedItems(benchmark::State& state)
{
    const QString line = quoteEndedItems(state.range(0));
    alternate(
        state, [&] { benchmark::DoNotOptimize(splitItemsBefore(line)); },
        [&] { benchmark::DoNotOptimize(splitItems(line)); }, double(line.size()));
}
BENCHMARK(BM_QuoteEndedItems)
    ->RangeMultiplier(2)->Range(16 << 10, 64 << 10)
    ->Unit(benchmark::kMillisecond)->Iterations(6);

static void BM_QuoteEndedItemsAfter(benchmark::State& state)
{
    const QString line = quoteEndedItems(state.range(0));
    afterOnly(state, [&] { benchmark::DoNotOptimize(splitItems(line)); }, double(line.size()));
}
BENCHMARK(BM_QuoteEndedItemsAfter)
    ->RangeMultiplier(4)->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(7);

// ---- key counts ---------------------------------------------------------------------------

static void BM_DistinctKeys(benchmark::State& state)
{
    const QStringList keys = distinctKeys(int(state.range(0)));
    const QString v = QStringLiteral("1");
    alternate(
        state,
        [&] {
            CfgBefore c;
            for (const QString& k : keys)
                c.define(k, v, v);
            benchmark::DoNotOptimize(c.keys.size());
        },
        [&] {
            Cfg c;
            for (const QString& k : keys)
                c.define(k, v, v);
            benchmark::DoNotOptimize(c.keys.size());
        },
        double(keys.size()));
}
BENCHMARK(BM_DistinctKeys)
    ->RangeMultiplier(2)->Range(8 << 10, 64 << 10)
    ->Unit(benchmark::kMillisecond)->Iterations(4);

// Against a floor that has the same memory traffic at its heart: both keys of every
// definition put into a hash and a list, nothing else. Past the caches both grow faster
// than the count; the store's cost over the floor's is what it adds.
static void BM_DistinctKeysAfter(benchmark::State& state)
{
    const QStringList keys = distinctKeys(int(state.range(0)));
    const QString v = QStringLiteral("1");
    alternate(state, "floor",
        [&] {
            QHash<QString, int> exact, upper;
            QStringList list, upperList;
            for (const QString& k : keys) {
                const QString u = k.toUpper();
                exact.insert(k, int(list.size()));
                list << k;
                upper.insert(u, int(upperList.size()));
                upperList << u;
            }
            benchmark::DoNotOptimize(list.size());
        },
        [&] {
            Cfg c;
            for (const QString& k : keys)
                c.define(k, v, v);
            benchmark::DoNotOptimize(c.keys.size());
        },
        double(keys.size()));
}
BENCHMARK(BM_DistinctKeysAfter)
    ->RangeMultiplier(4)->Range(64 << 10, 4 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// A batch of n ":let" lines with distinct names run through the interpreter, against the
// same batch defining one name n times (the floor: the same lines, one key).
static void BM_BatchLetsAfter(benchmark::State& state)
{
    QStringList distinct, same;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        distinct << QStringLiteral(":let V%1 %1").arg(i, 7, 10, QLatin1Char('0'));
        same << QStringLiteral(":let V0000000 %1").arg(i, 7, 10, QLatin1Char('0'));
    }
    distinct << QStringLiteral(":end");
    same << QStringLiteral(":end");
    auto run = [](const QStringList& batch) {
        BatchDispatcher d;
        d.doDispatchCmds(batch);
        while (d.running)
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(d.vars.keys.size());
    };
    alternate(state, "floor", [&] { run(same); }, [&] { run(distinct); }, double(n));
}
BENCHMARK(BM_BatchLetsAfter)
    ->RangeMultiplier(4)->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    fillBatchKeywordTables();
    return bench::runOffscreen(argc, argv);
}
