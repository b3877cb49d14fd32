#include "ReportPrinting.h"

#include "core/ReportRenderer.h"
#include "ui/Seams.h"

namespace ReportPrinting {
namespace {

template <typename Action>
bool guarded(QWidget* parent, Action action)
{
    try {
        action();
        return true;
    } catch (...) {
        Seams::prompter().failure(parent, Report::printFailureMessage());
        return false;
    }
}

} // namespace

bool print(QWidget* parent, const Report::Template& report)
{
    return guarded(parent, [&] { Seams::printing().print(parent, Report::Document(report)); });
}

bool preview(QWidget* parent, const Report::Template& report)
{
    return guarded(parent, [&] { Seams::printing().preview(parent, Report::Document(report)); });
}

} // namespace ReportPrinting
