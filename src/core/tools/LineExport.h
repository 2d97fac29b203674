#pragma once
// Stage-authoring tool: writes the running engine-v1 stage's payline table to
// "<data folder>/_ExportData/<gameId>_<lines>line.json" (the folder must exist).

#include <optional>
#include <string>
#include <vector>

namespace Tarvo::Lib {

class IPaylineStage;

class LineExport {
public:
    // Whether a running stage is there to export (looked up afresh, never held across frames).
    bool Init();
    // Writes the table, replacing an older file; false (logged) without a stage or when the write fails.
    bool Export();

    [[nodiscard]] static std::string ExportPath(int gameId, int lineCount);
    // One array of reel rows per payline, as the file holds it.
    [[nodiscard]] static std::string TableJson(const std::vector<std::vector<int>>& table);
};

} // namespace Tarvo::Lib
