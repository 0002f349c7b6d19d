// Cost of the cross-promotion sheet model: building a Sheet from a 10,000-cell worksheet (one
// header row of ten columns over 999 full data rows, as the feed lists cells: row by row) and
// reading one cell by column name.

#include "engine/core/Log.h"
#include "game/promo/Sheet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace th;

constexpr uint32_t kColumns = 10;
constexpr uint32_t kRows = 1000; // the header row included

std::vector<sheets::CellEntry> Worksheet() {
    std::vector<sheets::CellEntry> cells;
    cells.reserve(kRows * kColumns);
    for (uint32_t row = 1; row <= kRows; ++row)
        for (uint32_t column = 1; column <= kColumns; ++column) {
            // Appended rather than concatenated: GCC 12 warns falsely (-Wrestrict) on "x" + string.
            std::string value(row == 1 ? "Column " : "https://example.com/game/");
            value.append(std::to_string(row == 1 ? column : row * 100 + column));
            std::string title("R");
            title.append(std::to_string(row)).append("C").append(std::to_string(column));
            cells.emplace_back(row, column, std::move(value), std::move(title));
        }
    return cells;
}

void BM_SheetBuild(benchmark::State& state) {
    const std::vector<sheets::CellEntry> cells = Worksheet();
    for (auto _ : state) {
        Sheet sheet("PlayStore", cells);
        benchmark::DoNotOptimize(sheet.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(cells.size()));
    state.SetLabel(std::to_string(cells.size()) + " cells");
}
BENCHMARK(BM_SheetBuild)->Unit(benchmark::kMillisecond);

void BM_SheetGetCell(benchmark::State& state) {
    Sheet sheet("PlayStore", Worksheet());
    int32_t row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheet.GetCell(row, "Column 7"));
        row = row + 1 == sheet.RowCount() ? 0 : row + 1;
    }
}
BENCHMARK(BM_SheetGetCell);

} // namespace
