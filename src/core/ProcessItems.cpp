/*
 * Registers the core's process-wide state, one entry per item, each pairing a name with a
 * function. Calling that function copies the values in force at that moment into the Restore it
 * returns, and the Restore's callback writes them back. Nothing is read at registration, so
 * changes made between registration and a save are part of what gets saved.
 */
#include "core/ProcessItems.h"

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataErrorState.h"
#include "core/text/TextModule.h"
#include "core/tools/IPaylineStage.h"
#include "core/util/Culture.h"
#include "engine/ProcessState.h"

namespace Tarvo::Lib {

void AddProcessItems() {
    using engine::ProcessState;
    ProcessState::Add(
        "culture", [] { return ProcessState::Restore([saved = Culture::Current()] { Culture::SetCurrent(saved); }); });
    ProcessState::Add("error channel", [] {
        return ProcessState::Restore([saved = CurrentErrorChannel()] { InstallErrorChannel(saved); });
    });
    ProcessState::Add("error state", [] {
        return ProcessState::Restore(
            [saved = GlobalData::ErrorState::Current()] { GlobalData::ErrorState::SetCurrent(saved); });
    });
    // The collectors are read from the settings on first use; put back, they are read again.
    ProcessState::Add("error collectors", [] { return ProcessState::Restore([] { GlobalData::ResetCollectors(); }); });
    // The five statics are copied together, so later writes to them cannot alter the saved set. A
    // tunable left out of both the capture list and the body would keep its changed value after a
    // restore.
    ProcessState::Add("store tunables", [] {
        return ProcessState::Restore([retry = GlobalData::networkRetry, logs = GlobalData::maxLogCount,
                                      transparent = GlobalData::transparentColor, dark = GlobalData::darkColor,
                                      group = GlobalData::groupHeight] {
            GlobalData::networkRetry = retry;
            GlobalData::maxLogCount = logs;
            GlobalData::transparentColor = transparent;
            GlobalData::darkColor = dark;
            GlobalData::groupHeight = group;
        });
    });
    ProcessState::Add("payline finder", [] {
        return ProcessState::Restore([saved = IPaylineStage::GetFinder()] { IPaylineStage::SetFinder(saved); });
    });
    ProcessState::Add("text tables", [] {
        return ProcessState::Restore([saved = TextModule::SaveTables()] { TextModule::RestoreTables(saved); });
    });
}

} // namespace Tarvo::Lib
