#include "stage_kernel/cycle/jackpot/JackpotCounts.h"

#include <string>

#include "core/text/TextFormat.h"

namespace Tarvo::StageKernel {

namespace {
std::string N0(std::int64_t v) { return Lib::TextFormat::Format("{0:N0}", v); }
} // namespace

engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, int start, int end) {
    if (start == end) {
        if (text) text->SetText(N0(end));
        co_return;
    }
    const double step = static_cast<double>(end - start) / 60.0;
    for (int k = 0;; ++k) {
        if (!text) co_return;
        const auto shown = static_cast<std::int64_t>(start + k * step);
        text->SetText(N0(shown));
        const bool reached = end > start ? shown >= end : shown <= end;
        co_await engine::NextFrame{};
        if (reached) break;
    }
    if (text) text->SetText(N0(end));
}

engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end) {
    if (start == end) {
        if (text) text->SetText(N0(end));
        co_return;
    }
    const bool up = end > start;
    const double step = static_cast<double>(up ? end - start : start - end) / 60.0;
    for (int k = 0;; ++k) {
        if (!text) co_return;
        const double at = static_cast<double>(start) + (up ? k * step : -k * step);
        const auto shown = static_cast<std::int64_t>(at);
        text->SetText(N0(shown));
        const bool reached = up ? shown >= end : shown <= end;
        co_await engine::NextFrame{};
        if (reached) break;
    }
    if (text) text->SetText(N0(end));
}

engine::Routine PlayJackpotHighlight(engine::Ref<engine::GameObject> target) {
    if (!target) co_return;
    target->SetActive(false);
    co_await engine::NextFrame{};
    if (!target) co_return;
    target->SetActive(true);
    co_await engine::WaitForSeconds(4.0f);
    if (target) target->SetActive(false);
}

} // namespace Tarvo::StageKernel
