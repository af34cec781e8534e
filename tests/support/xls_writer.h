#pragma once

// Writes a small workbook in the old binary spreadsheet format (".xls": a compound
// document holding one BIFF8 "Workbook" stream with one worksheet), so tests of the
// import build their fixtures themselves. Cells are numbers (NUMBER records) or
// texts (shared strings); nothing else of the format is written.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>
#include <QVariant>

#include <cstring>

namespace xls_writer_detail {

inline void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

inline void record(QByteArray &stream, quint16 type, const QByteArray &body)
{
    put16(stream, type);
    put16(stream, quint16(body.size()));
    stream.append(body);
}

inline QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

inline QByteArray utf16(const QString &text)
{
    QByteArray b;
    for (QChar c : text)
        put16(b, c.unicode());
    return b;
}

} // namespace xls_writer_detail

// rows[r][c] is the cell of sheet row r + 1, column c + 1; a null QVariant leaves the
// cell empty, a double or int becomes a number, anything else a text.
inline bool writeXls(const QString &path, const QList<QVariantList> &rows,
                     const QString &sheetName = QStringLiteral("Sheet1"))
{
    using namespace xls_writer_detail;
    QStringList strings;
    QByteArray cells;
    int lastRow = 0;
    int lastColumn = 0;
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (v.isNull())
                continue;
            lastRow = r + 1;
            lastColumn = qMax(lastColumn, c + 1);
            QByteArray body;
            put16(body, quint16(r));
            put16(body, quint16(c));
            put16(body, 15); // the first cell format
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int) {
                const double d = v.toDouble();
                char raw[8];
                std::memcpy(raw, &d, 8);
                body.append(raw, 8);
                record(cells, 0x0203, body);
            } else {
                put32(body, quint32(strings.size()));
                strings.append(v.toString());
                record(cells, 0x00FD, body);
            }
        }
    }

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray codepage;
    put16(codepage, 1200);
    record(globals, 0x0042, codepage);
    QByteArray datemode;
    put16(datemode, 0);
    record(globals, 0x0022, datemode);
    QByteArray font;
    put16(font, 200); // height in twips
    put16(font, 0);
    put16(font, 0x7FFF);
    put16(font, 400);
    put16(font, 0);
    font.append(3, '\0');
    font.append('\0');
    font.append(char(5));
    font.append(char(1));
    font.append(utf16(QStringLiteral("Arial")));
    for (int i = 0; i < 5; ++i) // the font index 4 is skipped by the format
        record(globals, 0x0031, font);
    for (int i = 0; i < 16; ++i) {
        QByteArray xf;
        put16(xf, 0);                        // font
        put16(xf, 0);                        // number format: General
        put16(xf, i < 15 ? 0xFFF5 : 0x0001); // style formats, then one cell format
        put16(xf, 0x0020);
        put16(xf, 0);
        put32(xf, 0);
        put32(xf, 0);
        put16(xf, 0x20C0);
        record(globals, 0x00E0, xf);
    }
    QByteArray sst;
    put32(sst, quint32(strings.size()));
    put32(sst, quint32(strings.size()));
    for (const QString &s : strings) {
        put16(sst, quint16(s.size()));
        sst.append(char(1)); // UTF-16 characters
        sst.append(utf16(s));
    }
    // The stream is kept above 4096 bytes so that it lives in ordinary sectors and no
    // small-stream table is needed: padding records that readers skip.
    QByteArray pad(112, ' ');
    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    QByteArray dimensions;
    put32(dimensions, 0);
    put32(dimensions, quint32(lastRow));
    put16(dimensions, 0);
    put16(dimensions, quint16(lastColumn));
    put16(dimensions, 0);
    record(sheet, 0x0200, dimensions);
    sheet.append(cells);
    record(sheet, 0x000A, {});

    QByteArray tail; // SST and EOF of the globals
    record(tail, 0x00FC, sst);
    record(tail, 0x000A, {});
    const int boundSheetSize = 4 + 4 + 2 + 2 + int(sheetName.size()) * 2;
    while (globals.size() + boundSheetSize + tail.size() + sheet.size() < 4200)
        record(globals, 0x005C, pad);
    QByteArray boundSheet;
    put32(boundSheet, quint32(globals.size() + boundSheetSize + tail.size()));
    boundSheet.append('\0');
    boundSheet.append('\0');
    boundSheet.append(char(sheetName.size()));
    boundSheet.append(char(1));
    boundSheet.append(utf16(sheetName));
    record(globals, 0x0085, boundSheet);
    const QByteArray stream = globals + tail + sheet;

    // The compound document: header, one FAT sector, one directory sector, then the
    // stream's sectors in a chain.
    const int streamSectors = int((stream.size() + 511) / 512);
    if (streamSectors > 126)
        return false;
    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(6, '\0');
    put32(header, 0);          // directory sectors (always 0 in version 3)
    put32(header, 1);          // FAT sectors
    put32(header, 1);          // first directory sector
    put32(header, 0);          // transaction
    put32(header, 4096);       // small-stream cutoff
    put32(header, 0xFFFFFFFE); // no small-stream table
    put32(header, 0);
    put32(header, 0xFFFFFFFE); // no further FAT list
    put32(header, 0);
    put32(header, 0); // the FAT is sector 0
    for (int i = 1; i < 109; ++i)
        put32(header, 0xFFFFFFFF);

    QByteArray fat;
    put32(fat, 0xFFFFFFFD);
    put32(fat, 0xFFFFFFFE);
    for (int i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 < streamSectors ? quint32(2 + i + 1) : 0xFFFFFFFE);
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);

    auto entry = [](const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = utf16(name);
        if (!name.isEmpty())
            put16(e, 0);
        e.append(64 - e.size(), '\0');
        put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(name.isEmpty() ? 0 : 1));
        put32(e, 0xFFFFFFFF);
        put32(e, 0xFFFFFFFF);
        put32(e, child);
        e.append(16 + 4 + 16, '\0');
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray directory =
        entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
        entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size())) +
        entry({}, 0, 0xFFFFFFFF, 0, 0) + entry({}, 0, 0xFFFFFFFF, 0, 0);

    QByteArray body = stream;
    body.append(streamSectors * 512 - stream.size(), '\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray all = header + fat + directory + body;
    return file.write(all) == all.size();
}
