/*
 * Each failing operation stores kReason through fail(); acquire also reports it as a Failed
 * outcome with no pages delivered.
 */
#include "scanner/NoPageSource.h"

namespace scanner {

bool NoPageSource::setCurrentDevice(int index)
{
    // -1 succeeds without clearing lastError, so an earlier reason stays.
    return index == -1 ? true : fail(kReason);
}

bool NoPageSource::setCapability(int, double)
{
    return fail(kReason);
}

void NoPageSource::setAcquisitionSettings(int, bool) { }

bool NoPageSource::setOption(const QString&, const QString&)
{
    return fail(kReason);
}

AcquireOutcome NoPageSource::acquire(const PageCallback&)
{
    fail(kReason);
    AcquireOutcome outcome;
    outcome.end = AcquireOutcome::End::Failed;
    outcome.statusText = kReason;
    return outcome;
}

} // namespace scanner
