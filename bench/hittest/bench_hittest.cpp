// Hover hit test (anchor points and outlines, 8-point tolerance) on documents of many short
// paths. The page grows with the path count so that the density of art stays the same and the
// numbers show how the spatial index scales.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "document/document.h"

namespace {

double pageSide(int64_t paths) {
    return 40.0 * std::sqrt(double(paths));
}

std::unique_ptr<rvhost::Document> makeDocument(int64_t paths) {
    auto doc = std::make_unique<rvhost::Document>();
    std::mt19937_64 rng(12345);
    double side = pageSide(paths);
    std::uniform_real_distribution<double> pos(0, side), step(-20, 20), handle(-8, 8);
    std::uniform_int_distribution<int> anchors(2, 4), curved(0, 3);
    doc->setPageSize(side, side);
    std::vector<ai::PathSegment> segs;
    for (int64_t i = 0; i < paths; ++i) {
        ai::ArtHandle path;
        doc->newArt(ai::ArtType::Path, ai::PaintOrder::InsideOnTop, {}, &path);
        segs.clear();
        ai::RealPoint p{pos(rng), pos(rng)};
        for (int k = anchors(rng); k > 0; --k) {
            ai::PathSegment s{p, p, p, true};
            if (curved(rng) == 0) {
                s.in = {p.h + handle(rng), p.v + handle(rng)};
                s.out = {2 * p.h - s.in.h, 2 * p.v - s.in.v};
                s.corner = false;
            }
            segs.push_back(s);
            p = {p.h + step(rng), p.v + step(rng)};
        }
        doc->setSegments(path, segs);
    }
    // The first query after a mass of new art packs the index; that belongs to the loading.
    ai::HitData warm;
    doc->hitTest({0, 0}, ai::kAllNoFillHitRequest, 8, &warm);
    return doc;
}

rvhost::Document& documentOf(int64_t paths) {
    static std::map<int64_t, std::unique_ptr<rvhost::Document>> cache;
    auto& doc = cache[paths];
    if (doc == nullptr)
        doc = makeDocument(paths);
    return *doc;
}

void BM_HoverHitTest(benchmark::State& state) {
    const int64_t paths = state.range(0);
    rvhost::Document& doc = documentOf(paths);
    std::mt19937_64 rng(777);
    std::uniform_real_distribution<double> pos(0, pageSide(paths));
    int64_t hits = 0;
    for (auto _ : state) {
        ai::HitData h;
        doc.hitTest({pos(rng), pos(rng)}, ai::kAllNoFillHitRequest, 8, &h);
        hits += h.hit ? 1 : 0;
        benchmark::DoNotOptimize(h);
    }
    state.counters["hit_ratio"] =
        benchmark::Counter(double(hits) / double(std::max<int64_t>(1, state.iterations())));
}

BENCHMARK(BM_HoverHitTest)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
