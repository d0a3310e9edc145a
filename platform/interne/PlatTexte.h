// Inside the platform layer only: Windows-1252 bytes to and from Qt strings.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

QString PlatDe1252(const char* Texte);
QString PlatDe1252(const char* Texte, std::size_t Longueur);
QByteArray PlatVers1252(const QString& Texte);
// Copies Texte in 1252 into Dest of Taille bytes, always terminated, cut if needed.
void PlatCopier1252(const QString& Texte, char* Dest, std::size_t Taille);
