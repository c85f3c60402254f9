#pragma once
// The program's entry: parses the command line and runs the window or the headless runner.
namespace app {

int run(int argc, char** argv);

}  // namespace app
