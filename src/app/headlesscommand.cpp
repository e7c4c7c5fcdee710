#include "app/headlesscommand.h"

namespace {
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

int RunHeadlessCommand(const CommandRequest& request, QString& out, QString& err) {
    return std::visit(
        Overloaded{
            [&](const InfoRequest& info) { return RunInfo(info, out, err); },
            [&](const HtmlExportRequest& html) { return RunHtmlExport(html, out, err); },
            [&](const AviExportRequest& avi) { return RunAviExport(avi, out, err); },
            [&](const SharedExportRequest& shared) {
                return RunSharedExportCommand(shared, out, err);
            },
            [&](const UsageError& usage) {
                err = usage.text;
                return 2;
            },
            [](const auto&) { return -1; },
        },
        request);
}
