// A library the missing-library plug-in is linked against; tests copy the
// plug-in without it, so that the module cannot be loaded.
extern "C" __attribute__((visibility("default"))) int lmx_hosting_helper_value() {
  return 7;
}
