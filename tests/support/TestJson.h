#pragma once
// Short forms for the fixtures of screen tests: an entity written as JSON
// text, and a UTF-8 literal as text.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

inline QJsonObject J(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

inline QString U8(const char* s)
{
    return QString::fromUtf8(s);
}
