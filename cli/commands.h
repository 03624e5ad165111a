#pragma once

#include <QCommandLineParser>

// The work of each command of tavorin-cli, by subject (drawcommands.cpp, findcommand.cpp,
// loomcommands.cpp, servecommands.cpp): each gives the exit code, or throws Failure or
// UsageError.
int Check(const QCommandLineParser& parser);
int Summary(const QCommandLineParser& parser);
int Boxes(const QCommandLineParser& parser);
int Render(const QCommandLineParser& parser);
int Variations(const QCommandLineParser& parser);
int Find(const QCommandLineParser& parser);
int Picks(const QCommandLineParser& parser);
int Instructions(const QCommandLineParser& parser);
int Plan(const QCommandLineParser& parser);
int Calibrate(const QCommandLineParser& parser);
int Share(const QCommandLineParser& parser);
int Serve(const QCommandLineParser& parser);
