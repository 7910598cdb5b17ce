/*
 * Runs Google Benchmark's usual main but exits with the highest status any benchmark raised.
 * SkipBenchmark raises its caller's status, and FaultNoting, wrapped around the default display,
 * raises ExitFailed for each run that reports an error; worst only ever grows, so repeated or
 * concurrent raises keep the largest.
 */
#include "bench/BenchMain.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

std::atomic<int> worst = ExitOk;

void Raise(int status) {
    int seen = worst.load();
    // On failure compare_exchange_weak reloads seen, so the loop retries until worst already holds
    // status or more.
    while (seen < status && !worst.compare_exchange_weak(seen, status)) {
    }
}

// Google Benchmark's own display, which notes every benchmark that reports
// an error.
class FaultNoting : public benchmark::BenchmarkReporter {
public:
    explicit FaultNoting(benchmark::BenchmarkReporter* display) : shown(display) {}
    bool ReportContext(const Context& context) override { return shown->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred)
                Raise(ExitFailed);
        shown->ReportRuns(runs);
    }
    void Finalize() override { shown->Finalize(); }

private:
    // Owns the display reporter and deletes it with this object.
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
};

}  // namespace

void SkipBenchmark(benchmark::State& state, ExitStatus status, const char* why) {
    Raise(status);
    state.SkipWithError(why);
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return ExitUsage;
    FaultNoting reporter(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return worst.load();
}
