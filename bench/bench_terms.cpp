// Evaluation plus analytical Jacobian of the model library's nonlinear terms, as the matrix
// manager calls them while it solves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "matrixlib/ilp_variable.h"
#include "matrixlib/itvr_mgr.h"
#include "matrixlib/itvr_model_builder.h"
#include "terms/dibi_dist_func.h"
#include "terms/dibi_full_dist_func.h"
#include "terms/sim_dist_interp.h"
#include "terms/sim_dist_interp_fvt.h"

namespace {

class Builder {
  public:
    Builder() {
        TVRObjectFactory(&m_mgr);
        m_mgr->IAddRef();
        m_mgr->GetModelBuilder(&m_builder);
    }
    ~Builder() { m_mgr->IRelease(); }
    ILPVariable *Var(double value) {
        ILPVariable *v = nullptr;
        m_builder->MakeAddReturnVariableNew(("V" + std::to_string(m_count++)).c_str(), &v);
        v->SetLowerBound(-1e20);
        v->SetValue(value);
        return v;
    }
    ITVRModelBuilder *operator->() { return m_builder; }

  private:
    ITVRMgr *m_mgr = nullptr;
    ITVRModelBuilder *m_builder = nullptr;
    int m_count = 0;
};

// One column boundary's worth of terms: 72 microcuts around an ECP of 350, with a smoothing
// band of 5 so that some terms evaluate inside it.
void BM_DiBiEvaluateJacobian(benchmark::State &state) {
    Builder b;
    std::vector<NonLinearityDiBiDistFunc> terms(72);
    ILPVariable *ecp = b.Var(350.0);
    for (std::size_t i = 0; i < terms.size(); ++i) {
        b->AddTermVariable(&terms[i], ecp);
        for (double c : {-1.0, 250.0 + 3.0 * i, 0.0, 0.1, 0.05, 5.0})
            b->AddTermConstant(&terms[i], c);
    }
    double sum = 0;
    for (auto _ : state) {
        for (auto &t : terms) {
            sum += t.EvaluateTerm();
            t.TermJacobian();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(terms.size()));
    state.counters["ns_per_term"] = benchmark::Counter(
        static_cast<double>(state.iterations() * terms.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_DiBiEvaluateJacobian);

void BM_DiBiFullEvaluateJacobian(benchmark::State &state) {
    Builder b;
    std::vector<NonLinearityDiBiFullDistFunc> terms(72);
    ILPVariable *vars[] = {b.Var(350.0), b.Var(0.0), b.Var(0.1), b.Var(0.05)};
    for (std::size_t i = 0; i < terms.size(); ++i) {
        for (ILPVariable *v : vars)
            b->AddTermVariable(&terms[i], v);
        for (double c : {-1.0, 250.0 + 3.0 * i, 0.0})
            b->AddTermConstant(&terms[i], c);
    }
    double sum = 0;
    for (auto _ : state) {
        for (auto &t : terms) {
            sum += t.EvaluateTerm();
            t.TermJacobian();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(terms.size()));
    state.counters["ns_per_term"] = benchmark::Counter(
        static_cast<double>(state.iterations() * terms.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_DiBiFullEvaluateJacobian);

// A distillation-temperature property of a cut over n microcuts (y, then the amounts).
template <class Term> void BM_SimDistEvaluateJacobian(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    Builder b;
    Term term;
    b->AddTermVariable(&term, b.Var(10.0));
    b->AddTermConstant(&term, 1.0);
    b->AddTermConstant(&term, 0.5);
    if (term.GetType() == 94) b->AddTermConstant(&term, 300.0);
    for (int i = 0; i < n; ++i) {
        b->AddTermVariable(&term, b.Var(1.0 + (i % 7) * 0.1));
        b->AddTermConstant(&term, 310.0 + 600.0 * i / n);
    }
    double sum = 0;
    for (auto _ : state) {
        sum += term.EvaluateTerm();
        term.TermJacobian();
    }
    benchmark::DoNotOptimize(sum);
    state.SetComplexityN(n);
}
BENCHMARK_TEMPLATE(BM_SimDistEvaluateJacobian, NonLinearitySimDistInterpFVT)
    ->Arg(72)
    ->Arg(500)
    ->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_SimDistEvaluateJacobian, NonLinearitySimDistInterp)->Arg(72)->Arg(500);

} // namespace

BENCHMARK_MAIN();
