// The small dense solves behind every line fit, LCF fit and map surface fit,
// with the allocate-solve-release pattern the callers use.
#include <benchmark/benchmark.h>

#include "LinAlg.h"
#include "QuadSurfaceFit.h"
#include "VictEdgeFit.h"

#include <QList>

#include <cmath>

namespace {
// A well-conditioned system with row swaps: diagonal dominance on a rotated layout.
void fillSystem(int n, double** a, double* b)
{
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[i][j] = 1.0 / (1.0 + i + j);
        a[i][(i + 1) % n] += n;
        b[i] = 1.0 + i;
    }
}
}

// solveInPlace, which allocates its own work storage at every call.
static void BM_SolveInPlace(benchmark::State& state)
{
    const int n = int(state.range(0));
    double** a = LinAlg::newMatrix(n);
    double* b = LinAlg::newVector(n);
    double* rhs = LinAlg::newVector(n);
    fillSystem(n, a, rhs);
    for (auto _ : state) {
        LinAlg::copyVector(n, rhs, b);
        benchmark::DoNotOptimize(LinAlg::solveInPlace(n, a, b));
        benchmark::DoNotOptimize(b[0]);
    }
    LinAlg::deleteMatrixAndVector(n, a, b);
    LinAlg::deleteVector(rhs);
}
BENCHMARK(BM_SolveInPlace)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(12);

// The storage of one n x n system, as the line fits allocate it.
struct LuStorage {
    explicit LuStorage(int size)
        : n(size), a(LinAlg::newMatrix(n)), l(LinAlg::newMatrix(n)), u(LinAlg::newMatrix(n)),
          b(LinAlg::newVector(n)), y(LinAlg::newVector(n)), x(LinAlg::newVector(n)),
          perm(LinAlg::newIndexVector(n))
    {
        fillSystem(n, a, b);
    }
    ~LuStorage()
    {
        LinAlg::deleteMatrix(n, a);
        LinAlg::deleteMatrix(n, l);
        LinAlg::deleteMatrix(n, u);
        LinAlg::deleteVector(b);
        LinAlg::deleteVector(y);
        LinAlg::deleteVector(x);
        LinAlg::deleteIndexVector(perm);
    }
    LuStorage(const LuStorage&) = delete;
    LuStorage& operator=(const LuStorage&) = delete;
    void solve()
    {
        LinAlg::decomposeLU(n, a, l, u, perm);
        LinAlg::forwardSubstitute(n, l, b, y, perm);
        LinAlg::backSubstitute(n, u, y, x, perm);
        benchmark::DoNotOptimize(x[perm[0]]);
    }
    int n;
    double** a;
    double** l;
    double** u;
    double* b;
    double* y;
    double* x;
    int* perm;
};

// The three LU steps as the line fits drive them, allocation included.
static void BM_ThreeStepsWithAllocation(benchmark::State& state)
{
    for (auto _ : state) {
        LuStorage s(int(state.range(0)));
        s.solve();
    }
}
BENCHMARK(BM_ThreeStepsWithAllocation)->Arg(2)->Arg(3)->Arg(4);

// The three LU steps on storage allocated once.
static void BM_ThreeStepsOnly(benchmark::State& state)
{
    LuStorage s(int(state.range(0)));
    for (auto _ : state)
        s.solve();
}
BENCHMARK(BM_ThreeStepsOnly)->Arg(2)->Arg(3)->Arg(4);

// The surface fit solved every time a result map renders.
static void BM_QuadSurfaceFit(benchmark::State& state)
{
    QuadSurfaceFit q;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            q.add(x, y, 0.01 * x * x - 0.02 * y + 3.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(q.fit());
}
BENCHMARK(BM_QuadSurfaceFit);

// The two-segment Victoreen edge search: about n² work.
static void BM_VictEdgeFit(benchmark::State& state)
{
    const int n = int(state.range(0));
    QList<double> e, mu;
    for (int i = 0; i < n; ++i) {
        const double en = 8800.0 + 400.0 * i / (n - 1);
        const double u = 1.0 / en;
        e << en;
        mu << 0.5 + 1e11 * u * u * u + (en > 8980.0 ? 1.0 : 0.0);
    }
    const VictEdgeFit fit;
    for (auto _ : state)
        benchmark::DoNotOptimize(fit.fit(e, mu).breakIndex);
}
BENCHMARK(BM_VictEdgeFit)->Arg(100)->Arg(400);

BENCHMARK_MAIN();
