#include "core/tools/IPaylineStage.h"

#include <mutex>

namespace Tarvo::Lib {

namespace {
std::mutex gMutex;
IPaylineStage::Finder gFinder;
} // namespace

void IPaylineStage::SetFinder(Finder finder) {
    std::lock_guard lock(gMutex);
    gFinder = std::move(finder);
}

IPaylineStage::Finder IPaylineStage::GetFinder() {
    std::lock_guard lock(gMutex);
    return gFinder;
}

IPaylineStage* IPaylineStage::Find() {
    Finder finder;
    {
        std::lock_guard lock(gMutex);
        finder = gFinder;
    }
    return finder ? finder() : nullptr;
}

} // namespace Tarvo::Lib
