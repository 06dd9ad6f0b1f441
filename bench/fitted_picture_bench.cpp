// The GDI render's scaling and conversion alone (no drawing): CIF and D1
// pictures onto the pane sizes of the engine's windows.
#include <benchmark/benchmark.h>

#include "engine/media/fitted_picture.h"

#include <cstdint>
#include <vector>

namespace {

void Fit(benchmark::State& state)
{
    const int32_t width = static_cast<int32_t>(state.range(0));
    const int32_t height = width * 9 / 11;
    const int32_t out_width = static_cast<int32_t>(state.range(1));
    const int32_t out_height = out_width * 9 / 11;
    std::vector<uint8_t> y(static_cast<size_t>(width) * height), u(y.size() / 4), v(y.size() / 4);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<uint8_t>(16 + i % 219);
    for (size_t i = 0; i < u.size(); ++i) {
        u[i] = static_cast<uint8_t>(i % 256);
        v[i] = static_cast<uint8_t>(255 - i % 256);
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(out_width) * out_height * 4);
    media::FittedPicture fitted;
    fitted.Plan(width, height, {0, 0, width, height}, out_width, out_height);
    for (auto _ : state) {
        fitted.Draw(y.data(), u.data(), v.data(), pixels.data(), out_width * 4);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Source width, window width (heights 9/11 of them: 288 for 352, 576 for 704,
// 144 for 176).
BENCHMARK(Fit)->ArgsProduct({{352, 704}, {176, 352, 704}})->Unit(benchmark::kMicrosecond);

} // namespace
