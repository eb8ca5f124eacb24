#pragma once
// While one is alive, the file and folder routines (mdlFolderAndFile) write
// the failures they would show in their own boxes to the log instead, under
// their own names, with the system's description and the paths. For callers
// that report the failure themselves, once, in the system's own words: a
// routine inside such a caller never shows a second box for the same
// failure. Scopes nest; the user-interface thread only.
namespace mdlFolderAndFile {

class RoutineBoxesToLog {
public:
    RoutineBoxesToLog();
    ~RoutineBoxesToLog();
    RoutineBoxesToLog(const RoutineBoxesToLog&) = delete;
    RoutineBoxesToLog& operator=(const RoutineBoxesToLog&) = delete;
    static bool active();
};

} // namespace mdlFolderAndFile
