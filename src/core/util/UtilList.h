#pragma once
// List operations shared by the generators, win evaluators, jackpots, plots and services: copying, common
// values, counting, locating, shuffling a range, and the duplicate tests of the notice lists.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/Random.h"

namespace Tarvo::Lib {

class UtilList {
public:
    UtilList() = delete;

    // `target` ends up holding exactly the elements of `source`, in order.
    template <class T>
    static void Copy(const std::vector<T>& source, std::vector<T>& target) {
        if (&source != &target) target.assign(source.begin(), source.end());
    }

    // Appends every element of the array to `target`, keeping what it holds.
    template <class T>
    static void Copy(std::span<const T> source, std::vector<T>& target) {
        const T* first = target.data();
        const bool own = !target.empty() && std::less_equal<const T*>{}(first, source.data()) &&
                         std::less<const T*>{}(source.data(), first + target.size());
        if (own) {
            const std::vector<T> items(source.begin(), source.end()); // growing would move them
            target.insert(target.end(), items.begin(), items.end());
        } else {
            target.insert(target.end(), source.begin(), source.end());
        }
    }
    template <class T, std::size_t N>
    static void Copy(const T (&source)[N], std::vector<T>& target) {
        Copy(std::span<const T>(source), target);
    }

    // Whether some value of `source` equals some value of `objective` (two symbols share a pay group).
    [[nodiscard]] static bool Contains(const std::vector<int>& source, const std::vector<int>& objective) {
        for (int v : source)
            if (std::find(objective.begin(), objective.end(), v) != objective.end()) return true;
        return false;
    }

    template <class T>
    [[nodiscard]] static int CountElement(const std::vector<T>& source, const T& item) {
        return static_cast<int>(std::count(source.begin(), source.end(), item));
    }

    // The positions, ascending, of the elements equal to `val`.
    template <class T>
    [[nodiscard]] static std::vector<int> FindAllIndexof(const std::vector<T>& values, const T& val) {
        std::vector<int> found;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == val) found.push_back(static_cast<int>(i));
        return found;
    }

    // Shuffles [startpos, endpos) in place (endpos -1: to the end) with a fresh generator seeded from the
    // millisecond of the UTC clock, so a seeded session with a fixed clock shuffles the same way again;
    // two shuffles of equal ranges within the same millisecond come out the same. A range reaching outside the list is
    // cut to the list.
    template <class T>
    static void Shuffle(std::vector<T>& source, int startpos, int endpos) {
        engine::SysRandom rnd(ShuffleSeed());
        ShuffleWith(rnd, source, startpos, endpos);
    }

    // The same walk with a given generator.
    template <class T>
    static void ShuffleWith(engine::SysRandom& rnd, std::vector<T>& source, int startpos, int endpos) {
        const int size = static_cast<int>(source.size());
        if (endpos == -1 || endpos > size) endpos = size;
        startpos = std::max(startpos, 0);
        while (startpos + 1 < endpos) {
            const int i = rnd.Next(startpos, endpos);
            --endpos;
            std::swap(source[static_cast<std::size_t>(i)], source[static_cast<std::size_t>(endpos)]);
        }
    }

    // Whether the list holds a notice with the same start time (`stDayHM`), whatever its text.
    template <class Noti>
        requires requires(const Noti& n) { n.stDayHM; }
    [[nodiscard]] static bool NotiContains(const std::vector<Noti>& lst, const Noti& data) {
        return std::any_of(lst.begin(), lst.end(), [&](const Noti& n) { return n.stDayHM == data.stDayHM; });
    }

    // Whether the list holds a win notice with the same time (`ti`) and the same player name.
    template <class Win>
        requires requires(const Win& w) {
            w.ti;
            w.name;
        }
    [[nodiscard]] static bool NotiContains(const std::vector<Win>& lst, const Win& data) {
        return std::any_of(lst.begin(), lst.end(),
                           [&](const Win& w) { return w.ti == data.ti && w.name == data.name; });
    }

    // The millisecond (0 to 999) of the current UTC time.
    [[nodiscard]] static int ShuffleSeed();
};

} // namespace Tarvo::Lib
