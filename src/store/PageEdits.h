#pragma once
// PageEdits: the page-list edits of a bound Document that create or delete
// page files (move, remove, split, merge, insert), shared by the page viewer
// and the quality-check window. They never show a box of their own (the
// insertion routines they call do, see mdlDocumentHelper) and never touch a
// widget: the caller takes the page image from its view, shows its own
// failure box from the Result and refreshes its views.
//
// Every edit keeps one order, so that no page is ever lost: write every new
// page file, change the list, save "Doc.dat" and read it back, and only then
// delete the files that left the list. A failure before the list stands puts
// the list back as it was (in memory and in "Doc.dat"), deletes the new files
// and keeps every old one. A replaced file that cannot be deleted after the
// list stands leaves the edit standing; FileDelete logs it. A file is deleted
// only when no entry of the list still names it.
//
// doc must be bound (loaded or created) and in step with its "Doc.dat".
// Positions are 1-based, as in Document.
#include "imaging/ImageControl.h"

#include <QString>
#include <QStringList>

class Document;

class PageEdits {
public:
    // Where an edit stopped.
    enum class Step {
        None, // the edit stands
        Image, // a page image was missing, or the merge itself failed
        Write, // a new page file could not be written
        List, // the list refused the change (a position outside the list)
        Save, // "Doc.dat" could not be saved or did not read back
    };
    struct Result {
        Step failed = Step::None;
        QString error; // the cause, for the caller's box or log
        int page = -1; // the page that holds the result (see each edit)
        bool ok() const { return failed == Step::None; }
    };

    // Document::MovePage(source, insertBefore), then the save. page: the
    // moved page's new number.
    static Result movePage(Document& doc, int source, int insertBefore);

    // Removes page `index` from the list, saves, then deletes its file.
    // page: index.
    static Result removePage(Document& doc, int index);

    // Cuts `page` (the image of page `index`, as on screen) into `pieces`
    // bands (top to bottom) or strips (left to right) that tile it, writes
    // each as a new page file, and puts them in the list in cutting order in
    // place of page `index`, whose file is then deleted. Fewer than 1 piece
    // changes nothing but saves the list. work cuts and saves the pieces.
    // page: index.
    static Result splitPage(Document& doc, int index, const imaging::ImageControl& page, int pieces,
        bool bands, imaging::ImageControl& work);

    // Merges `page` (the image of page `index`, as on screen) with its
    // neighbour (-1 the previous page, 1 the next one), read from its file:
    // the earlier page first, at the top (upDown) or on the left. The merged
    // page is written as a new page file that takes the earlier page's place;
    // both pages leave the list and their files are deleted once the list
    // stands. second loads the neighbour, merge is the merge's work image.
    // Step::Image when either page has no image or the merge fails (nothing
    // written), Step::Write when the merged page cannot be saved. page: the
    // merged page's number.
    static Result mergePage(Document& doc, int index, const imaging::ImageControl& page, int neighbour,
        bool upDown, imaging::ImageControl& second, imaging::ImageControl& merge);

    // The first page (or, with allPages, every page) of sourceFile as new
    // pages before `position` (negative: after the last page), through
    // mdlDocumentHelper's insertion routines and their boxes. A page that
    // fails (when all pages are taken) fails the whole insertion: the list
    // stays as "Doc.dat" holds it and the pages written before it are
    // deleted (Step::Write). page: the first inserted page's number.
    static Result insertPages(Document& doc, imaging::ImageControl& work, imaging::ImageControl& second,
        const QString& sourceFile, int position, bool allPages);

    // The common end of every edit: saves doc and reads "Doc.dat" back. On
    // success deletes each of replacedFiles that no entry names any more; on
    // failure puts `before` back (rewriting "Doc.dat" when it no longer holds
    // it) and deletes newFiles.
    static Result commit(
        Document& doc, const Document& before, const QStringList& newFiles, const QStringList& replacedFiles);
};
