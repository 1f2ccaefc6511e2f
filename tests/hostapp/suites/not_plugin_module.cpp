// A loadable module without a PluginMain: the loader must skip it.
extern "C" __attribute__((visibility("default"))) int NotAPlugin() {
    return 1;
}
