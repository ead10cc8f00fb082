#pragma once

// The page administration that stands in for the imaging admin control: inserts, appends and
// deletes pictures of one page TIFF file (PageOperations). Members keep the control's names.
// Failures throw ImageError and leave the file as it was.

#include <QString>

namespace imaging {

class ImageAdmin {
public:
    QString Image() const { return m_path; }
    void SetImage(const QString& path) { m_path = path; }
    int PageCount() const;

    // Appends `count` pictures of `source` from `firstSourcePage` on.
    void Append(const QString& source, int firstSourcePage, int count);
    // Inserts them before picture `destinationPage`: they take its number onwards; later ones move up.
    void Insert(const QString& source, int firstSourcePage, int destinationPage, int count);
    void DeletePages(int first, int count);
    // Moves one picture so that it takes number `to`.
    void MovePage(int from, int to);

    // Whether prints carry the annotations (the control's print-annotations flag).
    bool PrintAnnotations() const { return m_printAnnotations; }
    void SetPrintAnnotations(bool print) { m_printAnnotations = print; }

private:
    QString m_path;
    bool m_printAnnotations = true;
};

}  // namespace imaging
