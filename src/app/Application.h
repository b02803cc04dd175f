#pragma once

namespace vocitor::app {

/// The whole life of the program: command line, single instance, main window, event loop.
int runApplication(int argc, char** argv);

} // namespace vocitor::app
