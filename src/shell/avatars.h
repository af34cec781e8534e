#pragma once

#include <QImage>
#include <QString>

// The eleven avatars the first-run form offers the manager, kept as JPEG files
// NarvekIcon/User01.jpg to User11.jpg in the program's folder. The program draws them
// itself and writes the ones that are missing.

constexpr int AvatarCount = 11;

// The file of avatar n (1 to 11).
QString AvatarPath(int n);

// Avatar n (1 to 11) drawn at the given size: a head and shoulders on a background
// of its own colour, each with its own hair or hat, skin and clothes.
QImage DrawAvatar(int n, int size = 128);

// Writes every missing avatar file (and the folder). Returns false when one could
// not be written.
bool EnsureAvatarFiles();
