// A shared library that exports neither VSTPluginMain nor main.
extern "C" __attribute__((visibility("default"))) int lmxNotAPlugin() { return 7; }
