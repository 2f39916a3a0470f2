#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "core/printing/PrintOperations.h"

class QPrinter;

// Draws recorded printouts with QPainter: A4 pages, positions in twips from the paper's top-left
// corner, Arial as Liberation Sans (the same metrics).
namespace PrintRenderer {

// An A4 page in twips.
constexpr int kPageWidth = 11906;
constexpr int kPageHeight = 16838;

// Draws every page on a printer: the preview's, the system's or a PDF file chosen there. False,
// with the reason in *error, when the printer cannot start (it is not there, or its file cannot
// be written).
bool print(const std::vector<PrintOperation>& operations, QPrinter& printer, QString* error = nullptr);

// Writes every page to a PDF file; false with the reason in *error.
bool writePdf(const std::vector<PrintOperation>& operations, const QString& path, QString* error = nullptr);

// One page (from 1) drawn on a white image at `dpi` dots per inch; a null image when the printout
// has no such page.
QImage pageImage(const std::vector<PrintOperation>& operations, int page, int dpi = 96);

// The picture that a picture operation names: read only from a regular file of a sensible size,
// as a picture; a null image otherwise (the page is then drawn without it).
QImage readPicture(const QString& path);

}  // namespace PrintRenderer
