// Matrix manager at the size of a large unit model: 1,000,000 variables and rows, 3,000,000
// linear entries, 100,000 product terms, built through the public builder as a host does.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "matrixlib/ilp_equation.h"
#include "matrixlib/ilp_variable.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/itvr_model_builder.h"
#include "matrixlib/nonlinearity.h"

namespace {

constexpr int kVars = 1000000;
constexpr int kRows = 1000000;
constexpr int kTermEvery = 10; // 100,000 product terms

struct MgrDeleter {
    void operator()(ITVRMgr *m) const { m->IRelease(); }
};
using MgrPtr = std::unique_ptr<ITVRMgr, MgrDeleter>;

double PeakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // ru_maxrss is in KB on Linux
}

// Row i: x_i + 0.5 x_(i+1) - 0.25 x_(i*7919 mod N), and on every tenth row 2 x_i x_(i+3).
MgrPtr BuildLargeModel() {
    ITVRMgr *raw = nullptr;
    TVRObjectFactory(&raw);
    raw->IAddRef();
    MgrPtr mgr(raw);
    ITVRModelBuilder *b = nullptr;
    mgr->GetModelBuilder(&b);
    std::vector<ILPVariable *> vars(kVars);
    char name[32];
    for (int i = 0; i < kVars; ++i) {
        std::snprintf(name, sizeof name, "MIX_%07d_COMP", i);
        b->MakeAddReturnVariableNew(name, &vars[i]);
        vars[i]->SetValue(1.0 + 1e-6 * i);
    }
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(name, sizeof name, "MIX_%07d_COMP", i);
        ILPEquation *eq = nullptr;
        b->MakeAddReturnEquationNew(name, &eq);
        b->AddCoefficient(eq, vars[i], 1.0, nullptr);
        b->AddCoefficient(eq, vars[(i + 1) % kVars], 0.5, nullptr);
        b->AddCoefficient(eq, vars[(static_cast<long long>(i) * 7919) % kVars], -0.25, nullptr);
        if (i % kTermEvery == 0) {
            INonLinearity *t = nullptr;
            b->MakeNonLinearTerm(1, eq, 2.0, &t);
            b->AddTermVariable(t, vars[i]);
            b->AddTermVariable(t, vars[(i + 3) % kVars]);
            b->AddTermToModel(t);
        }
    }
    mgr->ProcessFullCollection();
    return mgr;
}

void BM_BuildLargeModel(benchmark::State &state) {
    for (auto _ : state) {
        MgrPtr mgr = BuildLargeModel();
        benchmark::DoNotOptimize(mgr.get());
        state.PauseTiming();
        mgr.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_BuildLargeModel)->Unit(benchmark::kMillisecond)->Iterations(3);

ITVRMgr *SharedModel() {
    static MgrPtr mgr = BuildLargeModel();
    return mgr.get();
}

void BM_EvaluateAllResiduals(benchmark::State &state) {
    ITVREquationTable *rows = nullptr;
    SharedModel()->GetEquationTable(&rows);
    std::vector<double> out(kRows);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows->EvaluateResiduals(out.data(), kRows));
        benchmark::ClobberMemory();
    }
    state.counters["peak_rss_MB"] = PeakRssMB();
}
BENCHMARK(BM_EvaluateAllResiduals)->Unit(benchmark::kMillisecond);

void BM_MaxViolation(benchmark::State &state) {
    ITVREquationTable *rows = nullptr;
    SharedModel()->GetEquationTable(&rows);
    ILPEquation *worst = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(rows->MaxViolation(&worst));
}
BENCHMARK(BM_MaxViolation)->Unit(benchmark::kMillisecond);

void BM_AllRowJacobians(benchmark::State &state) {
    ITVREquationTable *rows = nullptr;
    SharedModel()->GetEquationTable(&rows);
    ILPVariable *vars[16];
    double coefs[16];
    for (auto _ : state) {
        long long entries = 0;
        for (int i = 0; i < kRows; ++i)
            entries += rows->GetRowJacobian(i, vars, coefs, 16);
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_AllRowJacobians)->Unit(benchmark::kMillisecond);

void BM_FindVariableByName(benchmark::State &state) {
    ITVRVariableTable *vars = nullptr;
    SharedModel()->GetVariableTable(&vars);
    char name[32];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(name, sizeof name, "MIX_%07d_COMP", i);
        benchmark::DoNotOptimize(vars->FindVariable(name));
        i = (i + 7919) % kVars;
    }
}
BENCHMARK(BM_FindVariableByName);

} // namespace

BENCHMARK_MAIN();
