#include "core/util/UtilArray.h"

namespace Tarvo::Lib {

void UtilArray::IndexToList(const std::vector<int>& source, std::vector<int>& result, bool shuffle) {
    for (std::size_t i = 0; i < source.size(); ++i)
        for (int n = 0; n < source[i]; ++n) result.push_back(static_cast<int>(i));
    if (shuffle) UtilList::Shuffle(result, 0, -1);
}

void UtilArray::IndexToQueue(const std::vector<int>& source, std::deque<int>& result) {
    std::vector<int> order;
    IndexToList(source, order, true);
    result.insert(result.end(), order.begin(), order.end());
}

int UtilArray::GetLastCount(const std::vector<int>& source, int currentIndex) {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(source.size())) return 0;
    if (source[static_cast<std::size_t>(currentIndex)] != 0) return source[static_cast<std::size_t>(currentIndex)];
    for (int i = currentIndex - 1; i >= 0; --i)
        if (source[static_cast<std::size_t>(i)] > 0) return source[static_cast<std::size_t>(i)];
    return source[0];
}

} // namespace Tarvo::Lib
