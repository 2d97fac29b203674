#pragma once
// The developer tools as subcommands of the tarvo executable: "ab-check" (the server comparison
// harness), "validate-stage" (the stage info validator), "set-screen" (the screen asset setters) and
// "save-data" (the data file writer).

#include <memory>
#include <optional>

namespace CLI {
class App;
}

namespace Tarvo::Tool {

class ToolCommands {
public:
    // Adds the subcommands to the application's parser.
    explicit ToolCommands(CLI::App& app);
    ~ToolCommands();
    ToolCommands(const ToolCommands&) = delete;
    ToolCommands& operator=(const ToolCommands&) = delete;

    // After parsing: the exit code of the tool that was chosen, nothing when none was.
    [[nodiscard]] std::optional<int> Run() const;

    struct Options;

private:
    std::unique_ptr<Options> o_;
};

} // namespace Tarvo::Tool
