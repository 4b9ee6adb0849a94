/*
 * Loads an LV2 plug-in through lilv, checks that this host can drive it, and runs it over
 * interleaved float samples. fromFile and fromUri each build a separate lilv world, pick a plug-in
 * in it and pass it through accept and readPresets before an Lv2Effect exists. Processing then
 * goes start, run as often as needed, stop; start allocates the buffers and connects the ports
 * that run relies on. Control values live in the Impl and are read by the instances through
 * pointers, so setValue and selectProgram need no further call to reach a started plug-in.
 */
#include "components/soundeditor/effects/Lv2Effect.h"

#include "platform/core/LazyLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <lilv/lilv.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace soundeditor {

namespace {

// lilv (and the RDF libraries under it) is opened when the first plug-in is: most runs load none.
#define SUITE_LILV_FUNCTIONS(X) \
  X(lilv_, file_uri_parse) X(lilv_, free) X(lilv_, instance_free) X(lilv_, new_file_uri) \
  X(lilv_, new_uri) X(lilv_, node_as_float) X(lilv_, node_as_int) X(lilv_, node_as_string) \
  X(lilv_, node_as_uri) X(lilv_, node_duplicate) X(lilv_, node_free) X(lilv_, nodes_begin) \
  X(lilv_, nodes_free) X(lilv_, nodes_get) X(lilv_, nodes_get_first) X(lilv_, nodes_is_end) \
  X(lilv_, nodes_next) X(lilv_, nodes_size) X(lilv_, plugin_get_author_name) \
  X(lilv_, plugin_get_library_uri) X(lilv_, plugin_get_name) X(lilv_, plugin_get_num_ports) \
  X(lilv_, plugin_get_port_by_index) X(lilv_, plugin_get_port_ranges_float) \
  X(lilv_, plugin_get_related) X(lilv_, plugin_get_required_features) X(lilv_, plugin_get_value) \
  X(lilv_, plugin_instantiate) X(lilv_, plugins_begin) X(lilv_, plugins_get) \
  X(lilv_, plugins_get_by_uri) X(lilv_, plugins_is_end) X(lilv_, plugins_next) X(lilv_, port_get_name) \
  X(lilv_, port_get_scale_points) X(lilv_, port_get_symbol) X(lilv_, port_has_property) \
  X(lilv_, port_is_a) X(lilv_, scale_point_get_label) X(lilv_, scale_point_get_value) \
  X(lilv_, scale_points_begin) X(lilv_, scale_points_free) X(lilv_, scale_points_get) \
  X(lilv_, scale_points_is_end) X(lilv_, scale_points_next) X(lilv_, state_emit_port_values) \
  X(lilv_, state_free) X(lilv_, state_new_from_world) X(lilv_, world_free) X(lilv_, world_get) \
  X(lilv_, world_get_all_plugins) X(lilv_, world_load_all) X(lilv_, world_load_bundle) \
  X(lilv_, world_load_resource) X(lilv_, world_new)

// The same list declares the entries here and binds them in lilv(), so a further lilv function has
// to be added to the list before lv() can call it.
struct Lilv {
  SUITE_LILV_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};

// The table is static, so the process shares one. A null result means the library could not be
// used; callers test for that before their first lv() call.
const Lilv* lilv(QString* why) {
  static core::LazyLibrary<Lilv> library(SUITE_LILV_SONAME, "LV2 plug-ins", [](Lilv& table, core::LibrarySymbols& symbols) {
    SUITE_LILV_FUNCTIONS(SUITE_LIBRARY_BIND)
  });
  return library.get(why);
}

// Only reached once a plug-in was opened, i.e. the library loaded.
const Lilv& lv() { return *lilv(nullptr); }

// The collection expression is evaluated again on each round, so pass a variable and not a call
// that creates a new collection.
#define SUITE_LILV_FOREACH(kind, iter, collection) \
  for (LilvIter* iter = lv().kind##_begin(collection); !lv().kind##_is_end(collection, iter); \
       (iter) = lv().kind##_next(collection, iter))

// URIDs are the same for every plug-in of the process.
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
  static std::mutex lock;
  static std::map<std::string, LV2_URID> ids;
  std::lock_guard<std::mutex> guard(lock);
  // A known URI keeps its number, since emplace does not overwrite. The size is read before the
  // insertion, so the first URI gets 1 and the second 2; 0 is never given out, because LV2
  // reserves it.
  auto [it, added] = ids.emplace(uri, LV2_URID(ids.size() + 1));
  return it->second;
}

// Has static lifetime because instances may keep the pointer for as long as they live.
// selectProgram uses the same map, so state and plug-ins agree on the numbers.
LV2_URID_Map uridMap{nullptr, mapUri};
const LV2_Feature mapFeature{LV2_URID__map, &uridMap};
const LV2_Feature boundedFeature{LV2_BUF_SIZE__boundedBlockLength, nullptr};
// Ends with null, as LV2 requires. The features offered here must match those accept() lets a
// plug-in require. The bounded block length holds because run never passes more than kBlock
// frames.
const LV2_Feature* const kFeatures[] = {&mapFeature, &boundedFeature, nullptr};

// Owns one lilv node and frees it at the end of the scope. Copying is disabled because two owners
// would free the same node twice.
struct Node {
  LilvNode* n;
  explicit Node(LilvNode* node) : n(node) {}
  ~Node() { lv().node_free(n); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  operator const LilvNode*() const { return n; }
};

// Copies the string and leaves the node with the caller. A null node gives an empty string.
QString text(const LilvNode* n) { return n ? QString::fromUtf8(lv().node_as_string(n)) : QString(); }

}  // namespace

// Two pairs of lists run in step: controls with controlPort, and presets with presetNames. An
// entry added to one needs its partner at the same index.
struct Lv2Effect::Impl {
  LilvWorld* world = nullptr;
  const LilvPlugin* plugin = nullptr;
  std::vector<Control> controls;
  std::vector<uint32_t> controlPort;  // port index of each control
  std::vector<uint32_t> inputs, outputs, others;  // audio ports, and ports left unconnected
  std::vector<uint32_t> controlOutputs;
  std::vector<LilvNode*> presets;
  QStringList presetNames;
  // While started:
  std::vector<LilvInstance*> instances;
  std::vector<std::vector<float>> in, out;
  std::vector<float> sink;  // control outputs
  int channels = 0;

  // The order matters: instances and preset nodes come from the world, so they go before it does.
  ~Impl() {
    stop();
    for (LilvNode* p : presets) lv().node_free(p);
    if (world) lv().world_free(world);
  }
  // Deactivates each instance before freeing it, as LV2 asks. The list is empty afterwards, so
  // calling this again, as start and the destructor may, does nothing.
  void stop() {
    for (LilvInstance* i : instances) {
      lilv_instance_deactivate(i);
      lv().instance_free(i);
    }
    instances.clear();
  }
  bool accept(QString* why);
  void readPresets();
};

// Sorts each port into one of the lists that start connects later, and refuses the plug-in if a
// required feature or a port cannot be served. The lists are appended to, so this runs once per
// Impl. On refusal the reason goes to why, if given.
bool Lv2Effect::Impl::accept(QString* why) {
  auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  LilvNodes* required = lv().plugin_get_required_features(plugin);
  SUITE_LILV_FOREACH(nodes, i, required) {
    const QString f = text(lv().nodes_get(required, i));
    if (f != QLatin1String(LV2_URID__map) && f != QLatin1String(LV2_BUF_SIZE__boundedBlockLength)) {
      // The early return has to free the list itself, as the call after the loop is skipped.
      lv().nodes_free(required);
      return refuse(QStringLiteral("needs the host feature ") + f);
    }
  }
  lv().nodes_free(required);
  Node audio(lv().new_uri(world, LV2_CORE__AudioPort)), control(lv().new_uri(world, LV2_CORE__ControlPort));
  Node input(lv().new_uri(world, LV2_CORE__InputPort)), output(lv().new_uri(world, LV2_CORE__OutputPort));
  Node optional(lv().new_uri(world, LV2_CORE__connectionOptional));
  Node toggled(lv().new_uri(world, LV2_CORE__toggled)), integer(lv().new_uri(world, LV2_CORE__integer));
  Node enumeration(lv().new_uri(world, LV2_CORE__enumeration));
  const uint32_t ports = lv().plugin_get_num_ports(plugin);
  std::vector<float> mins(ports), maxs(ports), defs(ports);
  lv().plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defs.data());
  for (uint32_t p = 0; p < ports; ++p) {
    const LilvPort* port = lv().plugin_get_port_by_index(plugin, p);
    const bool isIn = lv().port_is_a(plugin, port, input), isOut = lv().port_is_a(plugin, port, output);
    // The kinds are tested from known to unknown: audio, control output, control input, then
    // anything the plug-in marks as optional to connect. Only a port that fits none of these is
    // refused.
    if (lv().port_is_a(plugin, port, audio)) {
      (isIn ? inputs : outputs).push_back(p);
    } else if (lv().port_is_a(plugin, port, control) && isOut) {
      controlOutputs.push_back(p);
    } else if (lv().port_is_a(plugin, port, control) && isIn) {
      Control c;
      c.symbol = text(lv().port_get_symbol(plugin, port));
      LilvNode* name = lv().port_get_name(plugin, port);
      c.name = text(name);
      lv().node_free(name);
      // lilv reports a limit the plug-in does not state as NaN. A missing minimum becomes 0.
      c.minimum = std::isnan(mins[p]) ? 0.f : mins[p];
      // A missing maximum becomes 1, or the minimum if that is larger: a minimum of 5 gives 5 and
      // not 1, which keeps the range in order for the clamp below.
      c.maximum = std::isnan(maxs[p]) ? std::max(1.f, c.minimum) : maxs[p];
      // A missing default becomes the minimum. A stated one is pulled into the range: 3 in a range
      // of 0 to 1 becomes 1.
      c.defaultValue = std::isnan(defs[p]) ? c.minimum : std::clamp(defs[p], c.minimum, c.maximum);
      c.value = c.defaultValue;
      c.toggle = lv().port_has_property(plugin, port, toggled);
      c.integer = lv().port_has_property(plugin, port, integer);
      if (lv().port_has_property(plugin, port, enumeration)) {
        LilvScalePoints* points = lv().port_get_scale_points(plugin, port);
        SUITE_LILV_FOREACH(scale_points, i, points) {
          const LilvScalePoint* sp = lv().scale_points_get(points, i);
          // Value and label are copied out here, because the points are freed after the loop.
          c.choices.emplace_back(lv().node_as_float(lv().scale_point_get_value(sp)),
                                 text(lv().scale_point_get_label(sp)));
        }
        lv().scale_points_free(points);
      }
      controls.push_back(c);
      controlPort.push_back(p);
    } else if (lv().port_has_property(plugin, port, optional)) {
      others.push_back(p);
    } else {
      return refuse(QStringLiteral("has a port of a kind we do not connect"));
    }
  }
  // One in and one out passes, as does two and two; two in and one out is refused. start and run
  // count on the equal numbers.
  if (inputs.empty() || inputs.size() > 2 || inputs.size() != outputs.size())
    return refuse(QStringLiteral("has no one or two audio inputs with as many outputs"));
  return true;
}

void Lv2Effect::Impl::readPresets() {
  Node presetClass(lv().new_uri(world, LV2_PRESETS__Preset));
  Node label(lv().new_uri(world, "http://www.w3.org/2000/01/rdf-schema#label"));
  LilvNodes* related = lv().plugin_get_related(plugin, presetClass);
  SUITE_LILV_FOREACH(nodes, i, related) {
    const LilvNode* preset = lv().nodes_get(related, i);
    // The preset's own data has to be loaded before its label can be asked for; the bundle may
    // only name the preset.
    lv().world_load_resource(world, preset);
    LilvNode* name = lv().world_get(world, preset, label, nullptr);
    // The list owns its nodes and is freed below, so a copy is kept for selectProgram. A preset
    // without a label is listed under its URI.
    presets.push_back(lv().node_duplicate(preset));
    presetNames << (name ? text(name) : text(preset));
    lv().node_free(name);
  }
  lv().nodes_free(related);
}

namespace {

// Takes over the Impl and gives it back only if the plug-in can be used. Otherwise it is destroyed
// here, and its world with it. A reason already in why is kept when no plug-in was found.
std::unique_ptr<Lv2Effect::Impl> accepted(std::unique_ptr<Lv2Effect::Impl> d, QString* why) {
  if (!d->plugin) {
    if (why && why->isEmpty()) *why = QStringLiteral("no LV2 plug-in there");
    return nullptr;
  }
  if (!d->accept(why)) return nullptr;
  d->readPresets();
  return d;
}

}  // namespace

// Takes a bundle folder or a file inside one. A folder gives the first plug-in in the bundle. A
// file selects the plug-in whose binary it is, and falls back to the first if it is none's, as
// with manifest.ttl itself.
std::unique_ptr<Lv2Effect> Lv2Effect::fromFile(const QString& path, QString* why) {
  const QFileInfo info(path);
  if (!info.exists()) {
    if (why) *why = QStringLiteral("no such file");
    return nullptr;
  }
  const QString bundle = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  if (!QFileInfo::exists(bundle + QStringLiteral("/manifest.ttl"))) {
    if (why) *why = QStringLiteral("not in an LV2 bundle");
    return nullptr;
  }
  if (!lilv(why)) return nullptr;
  auto d = std::make_unique<Impl>();
  d->world = lv().world_new();
  {
    // lilv wants a bundle URI to end in a slash. The inner block frees the node before accepted()
    // can destroy the world it was made in.
    Node bundleUri(lv().new_file_uri(d->world, nullptr, QFile::encodeName(bundle + "/").constData()));
    lv().world_load_bundle(d->world, bundleUri);
  }
  const LilvPlugins* all = lv().world_get_all_plugins(d->world);
  // Left empty for a folder, so that the comparison in the loop never matches and the first
  // plug-in stays chosen.
  const QString wanted = info.isDir() ? QString() : info.canonicalFilePath();
  SUITE_LILV_FOREACH(plugins, i, all) {
    const LilvPlugin* p = lv().plugins_get(all, i);
    if (!d->plugin) d->plugin = p;  // the bundle's first, unless the file is one plug-in's binary
    char* file = lv().file_uri_parse(lv().node_as_uri(lv().plugin_get_library_uri(p)), nullptr);
    // Both sides are canonical paths, so a symbolic link to the binary still matches.
    const bool same = file && !wanted.isEmpty() && QFileInfo(QString::fromLocal8Bit(file)).canonicalFilePath() == wanted;
    lv().free(file);
    if (same) {
      d->plugin = p;
      break;
    }
  }
  d = accepted(std::move(d), why);
  return d ? std::unique_ptr<Lv2Effect>(new Lv2Effect(std::move(d))) : nullptr;
}

std::unique_ptr<Lv2Effect> Lv2Effect::fromUri(const QString& uri, QString* why) {
  if (!lilv(why)) return nullptr;
  auto d = std::make_unique<Impl>();
  d->world = lv().world_new();
  // Reads the bundles on lilv's search path, since a URI does not tell where its plug-in is
  // installed.
  lv().world_load_all(d->world);
  {
    Node node(lv().new_uri(d->world, uri.toUtf8().constData()));
    // Null when no plug-in has this URI; accepted() turns that into a refusal.
    d->plugin = lv().plugins_get_by_uri(lv().world_get_all_plugins(d->world), node);
  }
  d = accepted(std::move(d), why);
  return d ? std::unique_ptr<Lv2Effect>(new Lv2Effect(std::move(d))) : nullptr;
}

Lv2Effect::Lv2Effect(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
Lv2Effect::~Lv2Effect() = default;

QString Lv2Effect::name() const {
  // lilv hands this node over to the caller, so it is freed after the text is copied.
  LilvNode* n = lv().plugin_get_name(d_->plugin);
  const QString s = text(n);
  lv().node_free(n);
  return s;
}

QString Lv2Effect::vendor() const {
  LilvNode* n = lv().plugin_get_author_name(d_->plugin);
  const QString s = text(n);
  lv().node_free(n);
  return s;
}

// Packs two numbers into one: minor 2 and micro 14 give 2014. A number the plug-in does not state
// counts as 0.
int Lv2Effect::version() const {
  Node minor(lv().new_uri(d_->world, LV2_CORE__minorVersion)), micro(lv().new_uri(d_->world, LV2_CORE__microVersion));
  auto number = [this](const LilvNode* predicate) {
    LilvNodes* v = lv().plugin_get_value(d_->plugin, predicate);
    const int n = v && lv().nodes_size(v) ? lv().node_as_int(lv().nodes_get_first(v)) : 0;
    lv().nodes_free(v);
    return n;
  };
  return number(minor) * 1000 + number(micro);
}

int Lv2Effect::audioChannels() const { return int(d_->inputs.size()); }
const std::vector<Lv2Effect::Control>& Lv2Effect::controls() const { return d_->controls; }

// Ignores an unknown index and NaN or infinity, and clamps the rest to the control's range.
// Started instances are connected to this very float, so they see the new value in their next run.
void Lv2Effect::setValue(int control, float value) {
  if (control < 0 || control >= int(d_->controls.size()) || !std::isfinite(value)) return;
  Control& c = d_->controls[size_t(control)];
  c.value = std::clamp(value, c.minimum, c.maximum);
}

int Lv2Effect::programCount() const { return int(d_->presets.size()); }
QString Lv2Effect::programName(int index) const { return d_->presetNames.value(index); }

// Reads the preset as a state and copies its port values into the controls by symbol. Controls the
// preset does not mention keep their values. False means a bad index or a state that could not be
// read.
bool Lv2Effect::selectProgram(int index) {
  if (index < 0 || index >= programCount()) return false;
  LilvState* state = lv().state_new_from_world(d_->world, &uridMap, d_->presets[size_t(index)]);
  if (!state) return false;
  lv().state_emit_port_values(
      state,
      [](const char* symbol, void* self, const void* value, uint32_t size, uint32_t) {
        auto* d = static_cast<Lv2Effect*>(self);
        // Controls are floats, so a value of another size is skipped before the cast below.
        if (size != sizeof(float)) return;
        const auto& cs = d->controls();
        // Going through setValue keeps preset values inside the control's range as well.
        for (size_t i = 0; i < cs.size(); ++i)
          if (cs[i].symbol == QLatin1String(symbol)) d->setValue(int(i), *static_cast<const float*>(value));
      },
      this);
  lv().state_free(state);
  return true;
}

// Ends an earlier run first, then sets up for mono or stereo. A plug-in with more inputs than
// there are channels is refused; on false no instance is left.
bool Lv2Effect::start(int rate, int channels) {
  stop();
  const int perInstance = audioChannels();
  if (channels < 1 || channels > 2 || perInstance > channels) return false;
  // A plug-in as wide as the sound needs one instance. A mono plug-in on stereo sound gets two,
  // one per channel, each with its own internal state.
  const int count = perInstance == channels ? 1 : channels;
  d_->channels = channels;
  // Sized before any port is connected, because the instances keep pointers into these buffers.
  // They must not be resized until stop.
  d_->in.assign(size_t(channels), std::vector<float>(kBlock, 0.f));
  d_->out.assign(size_t(channels), std::vector<float>(kBlock, 0.f));
  d_->sink.assign(d_->controlOutputs.size() + d_->others.size() + 1, 0.f);
  for (int k = 0; k < count; ++k) {
    LilvInstance* inst = lv().plugin_instantiate(d_->plugin, rate, kFeatures);
    if (!inst) {
      // Releases the instances already made, such as the first of two when the second fails.
      stop();
      return false;
    }
    // Connects to the controls themselves, so two instances share one set of values and the
    // controls vector must not grow while they live.
    for (size_t c = 0; c < d_->controls.size(); ++c)
      lilv_instance_connect_port(inst, d_->controlPort[c], &d_->controls[c].value);
    for (size_t c = 0; c < d_->controlOutputs.size(); ++c)
      lilv_instance_connect_port(inst, d_->controlOutputs[c], &d_->sink[c]);
    for (uint32_t p : d_->others) lilv_instance_connect_port(inst, p, nullptr);
    for (int c = 0; c < perInstance; ++c) {
      // Instance k starts at channel k. Two mono instances take channels 0 and 1; a single stereo
      // one has k = 0 and takes both through c.
      lilv_instance_connect_port(inst, d_->inputs[size_t(c)], d_->in[size_t(k + c)].data());
      lilv_instance_connect_port(inst, d_->outputs[size_t(c)], d_->out[size_t(k + c)].data());
    }
    lilv_instance_activate(inst);
    // Added only once active, so that stop never deactivates an instance that was not activated.
    d_->instances.push_back(inst);
  }
  return true;
}

// Needs a successful start. Splits the interleaved samples into one buffer per channel, runs the
// instances, and writes their output back over the input. With a block of n frames, only the first
// n entries of each buffer are used.
void Lv2Effect::run(float* x, int64_t frames) {
  const int ch = d_->channels;
  for (int64_t done = 0; done < frames; done += kBlock) {
    const int64_t n = std::min<int64_t>(kBlock, frames - done);
    // Frames are counted across channels, so in stereo frame 10 begins at sample 20.
    float* block = x + done * ch;
    for (int c = 0; c < ch; ++c)
      for (int64_t i = 0; i < n; ++i) d_->in[size_t(c)][size_t(i)] = block[i * ch + c];
    for (LilvInstance* inst : d_->instances) lilv_instance_run(inst, uint32_t(n));
    for (int c = 0; c < ch; ++c)
      for (int64_t i = 0; i < n; ++i) block[i * ch + c] = d_->out[size_t(c)][size_t(i)];
  }
}

void Lv2Effect::stop() { d_->stop(); }

}  // namespace soundeditor
