#include "components/soundeditor/effects/Lv2Effect.h"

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

// URIDs are the same for every plug-in of the process.
LV2_URID mapUri(LV2_URID_Map_Handle, const char* uri) {
  static std::mutex lock;
  static std::map<std::string, LV2_URID> ids;
  std::lock_guard<std::mutex> guard(lock);
  auto [it, added] = ids.emplace(uri, LV2_URID(ids.size() + 1));
  return it->second;
}

LV2_URID_Map uridMap{nullptr, mapUri};
const LV2_Feature mapFeature{LV2_URID__map, &uridMap};
const LV2_Feature boundedFeature{LV2_BUF_SIZE__boundedBlockLength, nullptr};
const LV2_Feature* const kFeatures[] = {&mapFeature, &boundedFeature, nullptr};

struct Node {
  LilvNode* n;
  explicit Node(LilvNode* node) : n(node) {}
  ~Node() { lilv_node_free(n); }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  operator const LilvNode*() const { return n; }
};

QString text(const LilvNode* n) { return n ? QString::fromUtf8(lilv_node_as_string(n)) : QString(); }

}  // namespace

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

  ~Impl() {
    stop();
    for (LilvNode* p : presets) lilv_node_free(p);
    if (world) lilv_world_free(world);
  }
  void stop() {
    for (LilvInstance* i : instances) {
      lilv_instance_deactivate(i);
      lilv_instance_free(i);
    }
    instances.clear();
  }
  bool accept(QString* why);
  void readPresets();
};

bool Lv2Effect::Impl::accept(QString* why) {
  auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  LILV_FOREACH (nodes, i, required) {
    const QString f = text(lilv_nodes_get(required, i));
    if (f != QLatin1String(LV2_URID__map) && f != QLatin1String(LV2_BUF_SIZE__boundedBlockLength)) {
      lilv_nodes_free(required);
      return refuse(QStringLiteral("needs the host feature ") + f);
    }
  }
  lilv_nodes_free(required);
  Node audio(lilv_new_uri(world, LV2_CORE__AudioPort)), control(lilv_new_uri(world, LV2_CORE__ControlPort));
  Node input(lilv_new_uri(world, LV2_CORE__InputPort)), output(lilv_new_uri(world, LV2_CORE__OutputPort));
  Node optional(lilv_new_uri(world, LV2_CORE__connectionOptional));
  Node toggled(lilv_new_uri(world, LV2_CORE__toggled)), integer(lilv_new_uri(world, LV2_CORE__integer));
  Node enumeration(lilv_new_uri(world, LV2_CORE__enumeration));
  const uint32_t ports = lilv_plugin_get_num_ports(plugin);
  std::vector<float> mins(ports), maxs(ports), defs(ports);
  lilv_plugin_get_port_ranges_float(plugin, mins.data(), maxs.data(), defs.data());
  for (uint32_t p = 0; p < ports; ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    const bool isIn = lilv_port_is_a(plugin, port, input), isOut = lilv_port_is_a(plugin, port, output);
    if (lilv_port_is_a(plugin, port, audio)) {
      (isIn ? inputs : outputs).push_back(p);
    } else if (lilv_port_is_a(plugin, port, control) && isOut) {
      controlOutputs.push_back(p);
    } else if (lilv_port_is_a(plugin, port, control) && isIn) {
      Control c;
      c.symbol = text(lilv_port_get_symbol(plugin, port));
      LilvNode* name = lilv_port_get_name(plugin, port);
      c.name = text(name);
      lilv_node_free(name);
      c.minimum = std::isnan(mins[p]) ? 0.f : mins[p];
      c.maximum = std::isnan(maxs[p]) ? std::max(1.f, c.minimum) : maxs[p];
      c.defaultValue = std::isnan(defs[p]) ? c.minimum : std::clamp(defs[p], c.minimum, c.maximum);
      c.value = c.defaultValue;
      c.toggle = lilv_port_has_property(plugin, port, toggled);
      c.integer = lilv_port_has_property(plugin, port, integer);
      if (lilv_port_has_property(plugin, port, enumeration)) {
        LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
        LILV_FOREACH (scale_points, i, points) {
          const LilvScalePoint* sp = lilv_scale_points_get(points, i);
          c.choices.emplace_back(lilv_node_as_float(lilv_scale_point_get_value(sp)),
                                 text(lilv_scale_point_get_label(sp)));
        }
        lilv_scale_points_free(points);
      }
      controls.push_back(c);
      controlPort.push_back(p);
    } else if (lilv_port_has_property(plugin, port, optional)) {
      others.push_back(p);
    } else {
      return refuse(QStringLiteral("has a port of a kind we do not connect"));
    }
  }
  if (inputs.empty() || inputs.size() > 2 || inputs.size() != outputs.size())
    return refuse(QStringLiteral("has no one or two audio inputs with as many outputs"));
  return true;
}

void Lv2Effect::Impl::readPresets() {
  Node presetClass(lilv_new_uri(world, LV2_PRESETS__Preset));
  Node label(lilv_new_uri(world, "http://www.w3.org/2000/01/rdf-schema#label"));
  LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
  LILV_FOREACH (nodes, i, related) {
    const LilvNode* preset = lilv_nodes_get(related, i);
    lilv_world_load_resource(world, preset);
    LilvNode* name = lilv_world_get(world, preset, label, nullptr);
    presets.push_back(lilv_node_duplicate(preset));
    presetNames << (name ? text(name) : text(preset));
    lilv_node_free(name);
  }
  lilv_nodes_free(related);
}

namespace {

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
  auto d = std::make_unique<Impl>();
  d->world = lilv_world_new();
  {
    Node bundleUri(lilv_new_file_uri(d->world, nullptr, QFile::encodeName(bundle + "/").constData()));
    lilv_world_load_bundle(d->world, bundleUri);
  }
  const LilvPlugins* all = lilv_world_get_all_plugins(d->world);
  const QString wanted = info.isDir() ? QString() : info.canonicalFilePath();
  LILV_FOREACH (plugins, i, all) {
    const LilvPlugin* p = lilv_plugins_get(all, i);
    if (!d->plugin) d->plugin = p;  // the bundle's first, unless the file is one plug-in's binary
    char* file = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_library_uri(p)), nullptr);
    const bool same = file && !wanted.isEmpty() && QFileInfo(QString::fromLocal8Bit(file)).canonicalFilePath() == wanted;
    lilv_free(file);
    if (same) {
      d->plugin = p;
      break;
    }
  }
  d = accepted(std::move(d), why);
  return d ? std::unique_ptr<Lv2Effect>(new Lv2Effect(std::move(d))) : nullptr;
}

std::unique_ptr<Lv2Effect> Lv2Effect::fromUri(const QString& uri, QString* why) {
  auto d = std::make_unique<Impl>();
  d->world = lilv_world_new();
  lilv_world_load_all(d->world);
  {
    Node node(lilv_new_uri(d->world, uri.toUtf8().constData()));
    d->plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(d->world), node);
  }
  d = accepted(std::move(d), why);
  return d ? std::unique_ptr<Lv2Effect>(new Lv2Effect(std::move(d))) : nullptr;
}

Lv2Effect::Lv2Effect(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
Lv2Effect::~Lv2Effect() = default;

QString Lv2Effect::name() const {
  LilvNode* n = lilv_plugin_get_name(d_->plugin);
  const QString s = text(n);
  lilv_node_free(n);
  return s;
}

QString Lv2Effect::vendor() const {
  LilvNode* n = lilv_plugin_get_author_name(d_->plugin);
  const QString s = text(n);
  lilv_node_free(n);
  return s;
}

int Lv2Effect::version() const {
  Node minor(lilv_new_uri(d_->world, LV2_CORE__minorVersion)), micro(lilv_new_uri(d_->world, LV2_CORE__microVersion));
  auto number = [this](const LilvNode* predicate) {
    LilvNodes* v = lilv_plugin_get_value(d_->plugin, predicate);
    const int n = v && lilv_nodes_size(v) ? lilv_node_as_int(lilv_nodes_get_first(v)) : 0;
    lilv_nodes_free(v);
    return n;
  };
  return number(minor) * 1000 + number(micro);
}

int Lv2Effect::audioChannels() const { return int(d_->inputs.size()); }
const std::vector<Lv2Effect::Control>& Lv2Effect::controls() const { return d_->controls; }

void Lv2Effect::setValue(int control, float value) {
  if (control < 0 || control >= int(d_->controls.size()) || !std::isfinite(value)) return;
  Control& c = d_->controls[size_t(control)];
  c.value = std::clamp(value, c.minimum, c.maximum);
}

int Lv2Effect::programCount() const { return int(d_->presets.size()); }
QString Lv2Effect::programName(int index) const { return d_->presetNames.value(index); }

bool Lv2Effect::selectProgram(int index) {
  if (index < 0 || index >= programCount()) return false;
  LilvState* state = lilv_state_new_from_world(d_->world, &uridMap, d_->presets[size_t(index)]);
  if (!state) return false;
  lilv_state_emit_port_values(
      state,
      [](const char* symbol, void* self, const void* value, uint32_t size, uint32_t) {
        auto* d = static_cast<Lv2Effect*>(self);
        if (size != sizeof(float)) return;
        const auto& cs = d->controls();
        for (size_t i = 0; i < cs.size(); ++i)
          if (cs[i].symbol == QLatin1String(symbol)) d->setValue(int(i), *static_cast<const float*>(value));
      },
      this);
  lilv_state_free(state);
  return true;
}

bool Lv2Effect::start(int rate, int channels) {
  stop();
  const int perInstance = audioChannels();
  if (channels < 1 || channels > 2 || perInstance > channels) return false;
  const int count = perInstance == channels ? 1 : channels;
  d_->channels = channels;
  d_->in.assign(size_t(channels), std::vector<float>(kBlock, 0.f));
  d_->out.assign(size_t(channels), std::vector<float>(kBlock, 0.f));
  d_->sink.assign(d_->controlOutputs.size() + d_->others.size() + 1, 0.f);
  for (int k = 0; k < count; ++k) {
    LilvInstance* inst = lilv_plugin_instantiate(d_->plugin, rate, kFeatures);
    if (!inst) {
      stop();
      return false;
    }
    for (size_t c = 0; c < d_->controls.size(); ++c)
      lilv_instance_connect_port(inst, d_->controlPort[c], &d_->controls[c].value);
    for (size_t c = 0; c < d_->controlOutputs.size(); ++c)
      lilv_instance_connect_port(inst, d_->controlOutputs[c], &d_->sink[c]);
    for (uint32_t p : d_->others) lilv_instance_connect_port(inst, p, nullptr);
    for (int c = 0; c < perInstance; ++c) {
      lilv_instance_connect_port(inst, d_->inputs[size_t(c)], d_->in[size_t(k + c)].data());
      lilv_instance_connect_port(inst, d_->outputs[size_t(c)], d_->out[size_t(k + c)].data());
    }
    lilv_instance_activate(inst);
    d_->instances.push_back(inst);
  }
  return true;
}

void Lv2Effect::run(float* x, int64_t frames) {
  const int ch = d_->channels;
  for (int64_t done = 0; done < frames; done += kBlock) {
    const int64_t n = std::min<int64_t>(kBlock, frames - done);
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
