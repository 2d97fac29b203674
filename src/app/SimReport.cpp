/*
 * Turns a finished run's tally into a report, either as JSON with a fixed key order or as plain
 * text. Both forms call Figures on the same tally for rates, shares, bank levels and their
 * intervals, and take the raw counts and sums from the tally itself. The small helpers come in
 * pairs, one for each form, and share the rule that a number which is not finite, or a rate with
 * no reciprocal, is shown as missing. A new figure has to be added to both forms.
 */
#include "app/SimReport.h"

#include <cmath>
#include <cstdio>

namespace Tarvo::Sim {

namespace {

using Json = nlohmann::ordered_json;

// Indexed like the tally's levels. The loops below start at 1, so the first name only holds its
// place and plain wins are not reported.
constexpr const char* kLevelNames[4] = {"normal", "big", "mega", "ultra"};
// In the order of the tally's prizes. The loops run to the size of that array, so a prize added
// there needs its name here too.
constexpr const char* kPrizeNames[5] = {"coin", "ticket", "jackpot", "pick", "freeSpins"};

// An interval bound, or null where there is none (fewer than two batches).
Json Bound(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

Json Ci(const Estimate& e) { return Json::array({Bound(e.low), Bound(e.high)}); }

// A rate as "1 in N" with its interval turned round: the upper rate bound gives the lower N.
Json OneIn(const Estimate& e) {
    // A zero bound has no reciprocal and becomes null, which leaves that side open. A rate of 0.01
    // with the interval 0.008 to 0.0125 gives oneIn 100 and oneInCi95 80 to 125.
    const auto inv = [](double v) { return std::isfinite(v) && v > 0 ? Json(1.0 / v) : Json(nullptr); };
    return Json{{"rate", e.value},
                {"ci95", Ci(e)},
                {"oneIn", inv(e.value)},
                {"oneInCi95", Json::array({inv(e.high), inv(e.low)})}};
}

// Only the mean carries an interval; the lowest, highest and end values are given as they stand.
Json BankJson(const SimFigures::Bank& b) {
    return Json{
        {"mean", b.mean.value}, {"ci95", Ci(b.mean)}, {"lowest", b.lowest}, {"highest", b.highest}, {"end", b.end}};
}

// The format must take exactly one double. Text longer than 63 characters is cut by snprintf, not
// written past the buffer.
std::string Num(double v, const char* format = "%.4f") {
    if (!std::isfinite(v)) return "n/a";
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

std::string Interval(const Estimate& e, const char* format = "%.4f") {
    return "[" + Num(e.low, format) + ", " + Num(e.high, format) + "]";
}

std::string OneInText(const Estimate& e) {
    // Written as a negated test so that a NaN rate also ends here, before the division below.
    if (!(e.value > 0)) return "never";
    // A rate of 0.005 with the interval 0 to 0.01 reads "1 in 200.0 [100.0, n/a]": the upper rate
    // gives the first number, and the zero lower rate has none.
    const auto inv = [](double v) { return std::isfinite(v) && v > 0 ? Num(1.0 / v, "%.1f") : std::string("n/a"); };
    return "1 in " + Num(1.0 / e.value, "%.1f") + " [" + inv(e.high) + ", " + inv(e.low) + "]";
}

std::string BankText(const char* name, const SimFigures::Bank& b) {
    return std::string("  ") + name + ": mean " + Num(b.mean.value, "%.1f") + " " + Interval(b.mean, "%.1f") +
           ", lowest " + Num(b.lowest, "%.0f") + ", highest " + Num(b.highest, "%.0f") + ", at the end " +
           std::to_string(b.end) + "\n";
}

} // namespace

// The nested objects are built first and joined at the end. Free spins, respins, bonus and
// jackpots are present even when their count is zero, while the wheel, catch, tank and plot keys
// inside the bonus appear only when there is something to tell, so a reader must treat those as
// optional.
Json ReportJson(const SimHeader& h, const SimResult& r) {
    const SimTally& t = r.tally;
    const SimFigures f = Figures(t);
    Json levels = Json::object();
    for (std::size_t i = 1; i < 4; ++i) {
        Json l = OneIn(f.levelRate[i]);
        l["count"] = t.levels[i];
        levels[kLevelNames[i]] = std::move(l);
    }
    Json fs = OneIn(f.fsRate);
    fs["triggers"] = t.fsTriggers;
    fs["spinsAdded"] = t.fsAdded;
    Json respins = OneIn(f.respinRate);
    respins["count"] = t.respins;
    Json bonus = OneIn(f.bonusRate);
    bonus["count"] = t.bonuses;
    bonus["win"] = t.bonusWin;
    bonus["share"] = {{"value", f.bonusShare.value}, {"ci95", Ci(f.bonusShare)}};
    // The wheel spins have no counter of their own here: they are the sum of the five prize
    // counts.
    const std::int64_t wheelSpins = t.prizes[0] + t.prizes[1] + t.prizes[2] + t.prizes[3] + t.prizes[4];
    if (wheelSpins > 0) {
        Json prizes = Json::object();
        for (std::size_t i = 0; i < t.prizes.size(); ++i) prizes[kPrizeNames[i]] = t.prizes[i];
        bonus["wheelSpins"] = wheelSpins;
        bonus["prizes"] = std::move(prizes);
        bonus["consolation"] = t.consolation;
    }
    if (t.plotCatches + t.plotEscapes > 0) {
        bonus["plotCatches"] = t.plotCatches;
        bonus["plotEscapes"] = t.plotEscapes;
        bonus["bigBonuses"] = t.bigBonuses;
    }
    if (t.tankPayouts > 0) {
        bonus["tankPayouts"] = t.tankPayouts;
        bonus["tankPaid"] = t.tankPaid;
    }
    // Tested against zero, not for being positive, so a negative sum would show too.
    if (t.plotPay != 0) bonus["plotPay"] = t.plotPay;
    Json jackpots = OneIn(f.jackpotRate);
    jackpots["count"] = t.jackpots;
    jackpots["win"] = t.jackpotWin;
    jackpots["share"] = {{"value", f.jackpotShare.value}, {"ci95", Ci(f.jackpotShare)}};
    Json acts = Json::object();
    // JSON keys are strings, so the act number is turned into one.
    for (const auto& [act, n] : t.acts) acts[std::to_string(act)] = n;
    // Shares and rates stay fractions here, where the text form prints percent: an rtp of 0.95
    // there reads 95.00.
    return Json{
        {"stage", h.stage},
        {"seed", h.seed},
        {"threads", h.threads},
        {"class", h.roomClass},
        {"bet", h.bet},
        {"spins", {{"paid", t.rounds}, {"free", t.freeSpins}, {"respin", t.respinSpins}, {"total", t.spins}}},
        {"stake", t.stake},
        {"win", t.win},
        {"rtp", {{"value", f.rtp.value}, {"ci95", Ci(f.rtp)}}},
        {"hitRate", {{"value", f.hitRate.value}, {"ci95", Ci(f.hitRate)}}},
        {"freeSpins", fs},
        {"respins", respins},
        {"pickBonus", bonus},
        {"jackpots", jackpots},
        {"winLevels", levels},
        {"longestLosingRun", t.longestLosingRun},
        {"banks",
         {{"tbm", BankJson(f.tbm)},
          {"tbm2", BankJson(f.tbm2)},
          {"jptbm", BankJson(f.jptbm)},
          {"hbm", BankJson(f.hbm)}}},
        {"coins", {{"net", t.coinsNet}, {"bought", t.bought}}},
        {"acts", acts},
        {"errors", {{"count", t.errors}, {"first", t.firstErrors}}},
        {"intervals", "95 %, batch means over " + std::to_string(t.batches.size()) + " batches"},
        {"seconds", r.seconds},
        {"spinsPerSecond", r.seconds > 0 ? static_cast<double>(t.spins) / r.seconds : 0.0},
    };
}

// Unlike the JSON form, this one drops the pick bonus and jackpot lines when their count is zero.
std::string ReportText(const SimHeader& h, const SimResult& r) {
    const SimTally& t = r.tally;
    const SimFigures f = Figures(t);
    std::string out;
    out += "stage " + std::to_string(h.stage) + ", seed " + std::to_string(h.seed) + ", " + std::to_string(h.threads) +
           " threads, room class " + std::to_string(h.roomClass) + ", bet " + std::to_string(h.bet) + "\n";
    out += "spins: " + std::to_string(t.rounds) + " paid, " + std::to_string(t.freeSpins) + " free, " +
           std::to_string(t.respinSpins) + " respins (" + std::to_string(t.spins) + " in all)\n";
    out += "stake " + std::to_string(t.stake) + ", win " + std::to_string(t.win) + "\n";
    // The bounds are scaled by 100 like the value, so Interval, which prints them as they are,
    // does not fit here.
    out += "return to player: " + Num(100 * f.rtp.value, "%.2f") + " % [" + Num(100 * f.rtp.low, "%.2f") + ", " +
           Num(100 * f.rtp.high, "%.2f") + "]\n";
    out += "hit rate (rounds with a win): " + Num(100 * f.hitRate.value, "%.2f") + " % [" +
           Num(100 * f.hitRate.low, "%.2f") + ", " + Num(100 * f.hitRate.high, "%.2f") + "]\n";
    out += "free spins: " + std::to_string(t.fsTriggers) + " runs, " + OneInText(f.fsRate) + " paid spins, " +
           std::to_string(t.fsAdded) + " spins added by retriggers\n";
    out += "respins: " + std::to_string(t.respins) + ", " + OneInText(f.respinRate) + " paid spins\n";
    if (t.bonuses > 0)
        out += "pick bonus: " + std::to_string(t.bonuses) + ", " + OneInText(f.bonusRate) + " paid spins, paying " +
               Num(100 * f.bonusShare.value, "%.2f") + " % of the stakes\n";
    if (t.jackpots > 0)
        out += "jackpots: " + std::to_string(t.jackpots) + ", " + OneInText(f.jackpotRate) + " paid spins, paying " +
               Num(100 * f.jackpotShare.value, "%.2f") + " % of the stakes\n";
    if (t.plotCatches + t.plotEscapes > 0)
        out += "plot: " + std::to_string(t.plotCatches) + " catches, " + std::to_string(t.bigBonuses) +
               " of them big bonuses, " + std::to_string(t.plotEscapes) + " escapes\n";
    // This share is worked out from the two totals, so it has no interval, and the stake must be
    // above zero for the division. 1500 paid on a stake of 100000 prints 1.50.
    if (t.tankPayouts > 0 && t.stake > 0)
        out += "fish tank: " + std::to_string(t.tankPayouts) + " fish paid out, paying " +
               Num(100.0 * static_cast<double>(t.tankPaid) / static_cast<double>(t.stake), "%.2f") +
               " % of the stakes\n";
    // The stake is raised to at least 1 so that a run without stakes does not divide by zero.
    if (t.plotPay != 0)
        out += "plot scenes' pay (consolations, rewards): " +
               Num(100 * static_cast<double>(t.plotPay) / static_cast<double>(std::max<std::int64_t>(t.stake, 1)),
                   "%.2f") +
               " % of the stakes\n";
    if (const std::int64_t wheelSpins = t.prizes[0] + t.prizes[1] + t.prizes[2] + t.prizes[3] + t.prizes[4];
        wheelSpins > 0) {
        // The division is done in doubles: 30 wheel spins in 12 bonuses give 2.50, and with no
        // bonuses the infinite result prints as n/a.
        out += "wheel spins: " + std::to_string(wheelSpins) + " (" +
               Num(static_cast<double>(wheelSpins) / static_cast<double>(t.bonuses), "%.2f") + " a bonus):";
        for (std::size_t i = 0; i < t.prizes.size(); ++i)
            out += std::string(i ? ", " : " ") + kPrizeNames[i] + " " + std::to_string(t.prizes[i]);
        out += "; consolation coins " + std::to_string(t.consolation) + "\n";
    }
    // This line says spins where the rates above say paid spins; the wording has to match the base
    // Figures divides by.
    for (std::size_t i = 1; i < 4; ++i)
        out += std::string(kLevelNames[i]) + " wins: " + std::to_string(t.levels[i]) + ", " +
               OneInText(f.levelRate[i]) + " spins\n";
    out += "longest losing run: " + std::to_string(t.longestLosingRun) + " paid spins\n";
    out += "banks (at the batches' ends):\n";
    out += BankText("tbm (stage pool)", f.tbm);
    out += BankText("tbm2 (second stage pool)", f.tbm2);
    out += BankText("jptbm (jackpot pool)", f.jptbm);
    out += BankText("hbm (player's bank)", f.hbm);
    out += "coins: net " + std::to_string(t.coinsNet) + ", bought " + std::to_string(t.bought) + "\n";
    // Every entry brings its own leading space, so the label below ends in a bare colon when no
    // act was sent. Act 16007 sent three times adds " 16007 x3".
    std::string acts;
    for (const auto& [act, n] : t.acts) acts += " " + std::to_string(act) + " x" + std::to_string(n);
    out += "acts sent:" + acts + "\n";
    // The number comes from its own counter, not from the length of the list printed below it, so
    // the two can differ.
    out += "error reports: " + std::to_string(t.errors) + "\n";
    for (const std::string& e : t.firstErrors) out += "  " + e + "\n";
    out += "intervals: 95 %, batch means over " + std::to_string(t.batches.size()) + " batches\n";
    // A run with no measured time shows 0 spins/s instead of dividing by zero, as in the JSON
    // form.
    out += Num(r.seconds, "%.2f") + " s, " + Num(r.seconds > 0 ? static_cast<double>(t.spins) / r.seconds : 0, "%.0f") +
           " spins/s\n";
    return out;
}

} // namespace Tarvo::Sim
