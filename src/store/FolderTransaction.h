#pragma once
// Folder copies, moves and swaps that a crash at any step never leaves with a
// batch lost, emptied or shown in part, and the start-up that puts right what
// a crash left. Every step goes through platform::fs; the boxes belong to the
// callers (mdlFolderAndFile), this unit only logs what start-up did.
//
// The names it makes, for a landing P/n (the folder that receives the copy,
// in its parent P) and a source Q/m (the folder that moves):
//   P/.n.copying      the new copy while it is built; complete only once a
//                     move's note says "ready" or a copy renames it in.
//   P/.n.replaced     an old P/n set aside for the moment of a swap.
//   P/n（未能删除的旧副本）  (visible; "…旧副本 2" and so on when taken) what
//                     would not go of an old copy after its replacement stood.
//   Q/m/.moved-to     the note of a move to another file system: line 1 the
//                     landing as it stands on disk; line 2 "copying" while the
//                     copy is built, or "ready" followed by the move's own
//                     manifest, one line per entry under Q/m: size (-1 a
//                     folder, -2 a link) and the percent-encoded relative path.
//   Q/.m.moved        the source once its copy stands, set aside (with its
//                     note) to be deleted; ".m.moved-2" and so on when taken.
// A note is written whole or not at all (through a hidden working file).
//
// A swap of a complete folder R in place of P/n: when P/n exists, a stale
// P/.n.replaced is deleted, P/n is renamed to P/.n.replaced, R is renamed to
// P/n, and P/.n.replaced is deleted. From that last rename on the swap is
// done: what will not go of the old copy is renamed to its visible name.
//
// A copy (FolderCopy): a stale P/.n.copying is deleted, the copy is built
// there, then swapped in.
//
// A move on one file system (one mount): Q/m is swapped in place of P/n.
// A move across file systems, in this order:
//   1. the note "copying" is written into Q/m;
//   2. the copy is built in P/.n.copying and its manifest compared with the
//      source's; a difference withdraws the note and deletes the copy;
//   3. the note becomes "ready" with the manifest;
//   4. P/.n.copying is swapped in place of P/n;
//   5. Q/m is renamed to Q/.m.moved (it leaves its list whole, at once);
//   6. Q/.m.moved is deleted, its note last.
// A move never replaces a target that has files with a source that has
// none (wouldEmpty; the callers refuse it).
//
// What start-up finds (recover) and does, moves first, then swaps:
//   Q/m with a note naming a landing that is not a batch of a root, or that
//     overlaps Q/m: left alone, logged.
//   Q/m with a "copying" note: the move is undone (the note goes; the half
//     copy goes with the swaps below).
//   Q/m with a "ready" note: acted on only when everything in Q/m is in the
//     manifest with its size and P/.n.copying or P/n matches the manifest in
//     full: a matching P/.n.copying is swapped in, then steps 5 and 6 run.
//     Otherwise the note goes and Q/m stays as it is (logged).
//   Q/.m.moved: its rest is deleted (its note last) when P/n matches its
//     note's manifest; otherwise, when it is still whole and Q/m is free, it
//     goes back to Q/m without its note; one without a note is removed only
//     when empty (the note goes last); else it stays and is logged.
//   P/.n.replaced: deleted when P/n stands (what will not go is renamed to
//     its visible name), else renamed back to P/n.
//   P/.n.copying: deleted.
// So every batch stands whole in exactly one of the two roots (or whole in
// both, when a note cannot be trusted), and the next move of it copies again
// only when its copy never stood.
#include <QString>
#include <QStringList>

namespace mdlFolderAndFile {

class FolderTransaction {
public:
    // How an operation ended. A failure names the routine whose box tells it
    // (a copy that could not be built is FolderCopy's, whatever ran it).
    enum class Failed { None, Copy, Move };
    struct Outcome {
        Failed failed = Failed::None;
        QString error; // the cause of the failure
        QString leftover; // the visible name given to what would not go of an old copy
        QString leftoverCause;
        bool ok() const { return failed == Failed::None; }
    };

    // Puts the complete folder ready in place of old (which may not exist)
    // under the name landing (old's own name or another spelling of it in the
    // same folder). False only when the new copy is not in place; then old
    // stands as it was.
    static bool swapIn(const QString& ready, const QString& old, const QString& landing, Outcome* outcome);
    // Copies the folder source to landing through P/.n.copying.
    static bool copyTo(const QString& source, const QString& landing, Outcome* outcome);
    // Moves source to landing (see above). source and landing must not
    // overlap; the parent of landing exists.
    static bool move(const QString& source, const QString& landing, Outcome* outcome);
    // A move of source to landing that started before and whose copy stands:
    // finishes it (the swap when still due, then the source deleted) and
    // gives true with its outcome; false when there is none to finish (a
    // source that is gone but whose set-aside rest is still on disk counts).
    static bool resume(const QString& source, const QString& landing, Outcome* outcome);
    // True when source holds no file at all (only folders, or nothing), and
    // landing does: such a source never replaces it.
    static bool wouldEmpty(const QString& source, const QString& landing);
    // Start-up: puts right what a crash left in the roots and in each batch
    // folder under them (see above).
    static void recover(const QStringList& roots);
};

} // namespace mdlFolderAndFile
