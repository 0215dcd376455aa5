// A library that lacks get_plugin.

extern "C" int korvane_test_no_entry() {
  return 0;
}
