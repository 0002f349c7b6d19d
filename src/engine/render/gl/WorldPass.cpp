/*
 * Draws the world as one camera sees it. Draw gathers lights, then walks both scenes: Collect
 * sends merged static meshes to statics_, other visible meshes to opaque_ or clear_, and bare
 * colliders to AddStandIns. Once the walk is over the batches are settled, spot lights are matched
 * to shapes and the lists are sorted. Drawing then goes solid shapes, shadows, sky, see-through
 * shapes, all sharing the view and the lighting block set up at the start. Init must succeed
 * first, and SetPreset supplies the distances and texture choices that the culling and drawing
 * read.
 */
#include "engine/render/gl/WorldPass.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ViewMath.h"
#include "engine/render/gl/Shaders.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace th::gl {

namespace {

glm::vec3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

// Turns local Y onto the axis a collider's direction names (0 X, 1 Y, 2 Z).
glm::mat4 AxisTurn(int direction) {
    // A quarter turn about Z takes Y to -X. The sign makes no difference, as the cylinders and
    // capsules turned here are the same at both ends.
    if (direction == 0) return glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 0, 1});
    if (direction == 2) return glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {1, 0, 0});
    return glm::mat4(1.0f);
}

} // namespace

WorldPass::~WorldPass() {
    if (lightingBuffer_) glDeleteBuffers(1, &lightingBuffer_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Builds one variant of the lit shader and looks up its uniform locations once, so DrawShapes need
// not search by name for each shape.
bool WorldPass::BuildLit(LitProgram& lit, const std::string& defines, std::string& error) {
    lit.program = Program::Build(kLitVertex, kLitFragment, error, defines);
    GLuint id = lit.program.id();
    if (!id) return false;
    // Binding point 0 is where Draw and WarmUp attach lightingBuffer_.
    glUniformBlockBinding(id, glGetUniformBlockIndex(id, "Frame"), 0);
    Program& p = lit.program;
    lit.model = p.Uniform("uModel");
    lit.normalMatrix = p.Uniform("uNormalMatrix");
    lit.color = p.Uniform("uColor");
    lit.textured = p.Uniform("uTextured");
    lit.shininess = p.Uniform("uShininess");
    lit.emissive = p.Uniform("uEmissive");
    lit.spotCount = p.Uniform("uSpotCount");
    lit.spotIndex = p.Uniform("uSpotIndex");
    // glUniform1i acts on the program in use, so this has to come before the texture unit is set.
    p.Use();
    glUniform1i(p.Uniform("uTexture"), 0);
    return true;
}

bool WorldPass::Init(std::string& error) {
    // The two flags are also the indices into lit_: lit_[1][0] is lit per vertex and has no spot
    // lights.
    for (int perVertex = 0; perVertex < 2; ++perVertex)
        for (int spots = 0; spots < 2; ++spots) {
            std::string defines =
                std::string(perVertex ? "#define PER_VERTEX\n" : "") + (spots ? "#define SPOTS\n" : "");
            if (!BuildLit(lit_[perVertex][spots], defines, error)) return false;
        }
    sky_ = Program::Build(kSkyVertex, kSkyFragment, error);
    if (!sky_.id()) return false;
    if (!blobs_.Init(error)) return false;
    // The sky takes no vertex attributes, yet a core profile refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &lightingBuffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, lightingBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(LightingBlock), nullptr, GL_STREAM_DRAW);
    return true;
}

void WorldPass::SetPreset(const QualityPreset& preset) {
    preset_ = preset;
    statics_.DrawTiledTextures(preset.tiledTextures);
    // A bound sampler overrides the filters stored in the textures. It exists only while mip
    // blending is off, where it reads one mip level instead of mixing two; sampler 0 leaves the
    // textures' own settings in force.
    if (preset.mipBlend && sampler_) {
        glDeleteSamplers(1, &sampler_);
        sampler_ = 0;
    } else if (!preset.mipBlend && !sampler_) {
        glGenSamplers(1, &sampler_);
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
}

// The mesh is made only when its key is absent, so two geometries with one key share whichever was
// uploaded first.
const GpuMesh& WorldPass::MeshFor(const ShapeGeometry& g) {
    if (!meshes_.Has(g.key)) meshes_.Upload(g.key, g.make(g));
    return meshes_.At(g.key);
}

// Measures to the near side of a sphere: at a draw distance of 500, a centre 520 away with radius
// 30 is still drawn, as 490 is within reach. A radius of 0 tests the centre alone.
bool WorldPass::Beyond(Vector3 centre, float radius) const {
    return (centre - cameraPosition_).Length() - radius > preset_.drawDistance;
}

namespace {
// A multiple of the steps 1, 2 and 4 that AddTerrain chooses, so a full chunk's edges fall on
// samples at each level of detail.
constexpr int kChunkCells = 32;
constexpr float kSkirt = 3; // metres: deeper than a coarse chunk strays from its fine neighbour

// The address of the height data stands for the terrain, not a digest of its contents, so heights
// edited in place give the same key.
std::string TerrainKey(const TerrainCollider& t) {
    return "terrain:" + std::to_string(reinterpret_cast<uintptr_t>(t.heights().data())) + ":" +
           std::to_string(t.width()) + "x" + std::to_string(t.depth()) + ":" + std::to_string(t.cellSize());
}
} // namespace

// Splits a terrain into chunks with local bounding boxes, once per height array; later calls
// return the stored list.
const std::vector<WorldPass::TerrainChunk>& WorldPass::Chunks(const TerrainCollider& t) {
    auto [it, added] = terrains_.try_emplace(t.heights().data());
    if (!added) return it->second;
    const std::vector<float>& h = t.heights();
    for (int z0 = 0; z0 < t.depth() - 1; z0 += kChunkCells)
        for (int x0 = 0; x0 < t.width() - 1; x0 += kChunkCells) {
            // Neighbouring chunks share their border samples, and the last one is cut at the edge.
            // A width of 100 gives starts of 0, 32, 64 and 96, the last covering samples 96 to 99.
            int x1 = std::min(x0 + kChunkCells, t.width() - 1),
                z1 = std::min(z0 + kChunkCells, t.depth() - 1);
            float lo = h[size_t(z0) * size_t(t.width()) + size_t(x0)], hi = lo;
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    float v = h[size_t(z) * size_t(t.width()) + size_t(x)];
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            // The box must take in the skirt as well, or a chunk could be culled while its skirt
            // is in view.
            lo -= kSkirt;
            float c = t.cellSize();
            it->second.push_back({x0,
                                  z0,
                                  {float(x0 + x1) * c / 2, (lo + hi) / 2, float(z0 + z1) * c / 2},
                                  {float(x1 - x0) * c, std::max(hi - lo, 0.01f), float(z1 - z0) * c}});
        }
    return it->second;
}

// The step is part of the key, so one chunk can have up to three meshes, each built when that
// detail is first needed.
const GpuMesh& WorldPass::ChunkMesh(const TerrainCollider& t, const TerrainChunk& chunk, int step) {
    std::string key = TerrainKey(t) + ":" + std::to_string(chunk.x0) + "," + std::to_string(chunk.z0) + "/" +
                      std::to_string(step);
    if (!meshes_.Has(key))
        meshes_.Upload(key, MeshData::HeightfieldPatch(t.width(), t.depth(), t.cellSize(), t.heights(),
                                                       chunk.x0, chunk.z0, kChunkCells, step, kSkirt));
    return meshes_.At(key);
}

void WorldPass::AddTerrain(const TerrainCollider& t, const Shape& look) {
    // A single row or column of samples has no cell to draw.
    if (t.heights().empty() || t.width() < 2 || t.depth() < 2) return;
    const Transform& transform = t.transform();
    for (const TerrainChunk& chunk : Chunks(t)) {
        if (!Renderer::BoxVisible(transform, chunk.center, chunk.size)) continue;
        Vector3 centre = transform.TransformPoint(chunk.center);
        // Half the diagonal of the scaled box, a radius that holds however the terrain is turned.
        float reach = Vector3::Scale(chunk.size, transform.lossyScale()).Length() / 2;
        if (Beyond(centre, reach)) continue;
        // The quality sets where a chunk is drawn at every sample, every second or every
        // fourth (metres to its edge); the fog has thinned the far ones by then.
        float distance = std::max((centre - cameraPosition_).Length() - reach, 0.0f);
        // If the limits were 100 and 250 m, a chunk 80 m away would use every sample, one at 180 m
        // every second and one at 400 m every fourth.
        int step = distance < preset_.terrainFullDetail ? 1 : distance < preset_.terrainHalfDetail ? 2 : 4;
        Shape s = look;
        s.mesh = &ChunkMesh(t, chunk, step);
        // Marks the shape for the polygon offset in DrawShapes and for the end of the solid list
        // in Draw, which keeps the order set here.
        s.ground = true;
        s.order = distance;
        s.centre = V(centre);
        s.radius = reach;
        opaque_.push_back(s);
    }
}

// Without a texture file, flat ground gives no sense of speed: a soft mottled pattern does.
GLuint WorldPass::GroundTexture() {
    if (GLuint file = textures_.File("textures", "ground", false)) return file;
    // The pattern is made once and kept, but a ground file found by the line above goes first.
    if (groundTexture_) return groundTexture_;
    constexpr int n = 64;
    std::vector<uint8_t> rgba(n * n * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The fixed seed gives the same pattern on each run, and unsigned overflow wraps by
            // definition. The noise is taken from the higher bits because the low bits of such a
            // generator repeat after a few steps.
            seed = seed * 1664525u + 1013904223u;
            float noise = float((seed >> 16) & 0xff) / 255.0f;
            float stripe = ((x / 8 + y / 8) % 2) ? 0.94f : 1.0f;
            // Brightness runs from 0.82 * 0.94, stored as 196, up to 255, with the darker squares
            // 8 texels wide.
            auto v = uint8_t(std::clamp((0.82f + 0.18f * noise) * stripe, 0.0f, 1.0f) * 255);
            uint8_t* p = &rgba[size_t(y * n + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    groundTexture_ = UploadRgba(n, n, rgba.data(), true);
    return groundTexture_;
}

void WorldPass::AddMesh(const MeshRenderer& r, const Vector3& centre, float radius) {
    if (r.shape == MeshShape::Terrain) {
        if (auto* terrain = r.gameObject().GetComponent<TerrainCollider>()) {
            // The mesh is left null because AddTerrain copies this shape for each visible chunk
            // and fills in the mesh, bounds and order there.
            Shape s{nullptr, WorldOf(r.transform()), r.color, 0, 1 - r.roughness, r.emissive};
            s.texture = r.texture.empty() ? GroundTexture() : textures_.File("textures", r.texture);
            AddTerrain(*terrain, s);
        }
        return;
    }
    std::optional<ShapeGeometry> g = GeometryOf(r);
    if (!g) return;
    Shape s{&MeshFor(*g), WorldOf(r.transform()) * g->local, r.color, 0, 1 - r.roughness, r.emissive};
    // Otherwise the texture stays 0 and the shape is drawn in its plain colour.
    if (DrawsTexture(r, preset_.tiledTextures)) s.texture = textures_.File("textures", r.texture);
    s.centre = V(centre);
    s.radius = radius;
    (r.color.a < 0.999f ? clear_ : opaque_).push_back(s);
}

// A collider without a mesh is drawn as what it is, in one plain colour, so a scene under
// construction is readable; the terrain takes the Environment's ground colour. Triggers are
// unseen unless something gives them a mesh.
void WorldPass::AddStandIns(const GameObject& o) {
    const Environment* env = Environment::Current();
    const Transform& t = o.transform();
    glm::mat4 world = WorldOf(t);
    for (Collider* c : o.GetComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        glm::mat4 at = glm::translate(world, V(c->center()));
        Shape s{nullptr, at, {0.62f, 0.6f, 0.56f, 1}, 0, 0.25f, 0};
        Vector3 box;
        if (auto* b = dynamic_cast<BoxCollider*>(c)) {
            s.mesh = &Unit(MeshShape::Box);
            s.model = glm::scale(at, V(b->size()));
            box = b->size();
        } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
            s.mesh = &Unit(MeshShape::Sphere);
            // The unit sphere has radius 0.5, so the scale is the diameter.
            s.model = glm::scale(at, glm::vec3(sp->radius() * 2));
            box = Vector3::One() * (sp->radius() * 2);
        } else if (auto* cy = dynamic_cast<CylinderCollider*>(c)) {
            s.mesh = &Unit(MeshShape::Cylinder);
            // Matrices apply from right to left: the cylinder is stretched along its own Y first,
            // then turned onto its axis, then placed.
            s.model = glm::scale(at * AxisTurn(cy->direction()),
                                 {cy->radius() * 2, cy->height(), cy->radius() * 2});
            // A cube of the longest side encloses the shape whichever axis it lies along, so the
            // culling box needs no turning.
            box = Vector3::One() * std::max(cy->radius() * 2, cy->height());
        } else if (auto* ca = dynamic_cast<CapsuleCollider*>(c)) {
            // A capsule shorter than its diameter would have no room for its caps; at that limit
            // it becomes a sphere.
            s.mesh = &MeshFor(CapsuleGeometry(ca->radius(), std::max(ca->height(), ca->radius() * 2)));
            s.model = at * AxisTurn(ca->direction());
            box = Vector3::One() * std::max(ca->radius() * 2, ca->height());
        } else if (auto* te = dynamic_cast<TerrainCollider*>(c)) {
            s.model = world;
            s.color = env ? env->groundColor : Color{0.36f, 0.55f, 0.26f, 1};
            s.texture = GroundTexture();
            s.shininess = 0;
            AddTerrain(*te, s);
            // AddTerrain has already culled and queued the chunks, so the shared test below is
            // skipped.
            continue;
        }
        s.centre = V(t.TransformPoint(c->center()));
        s.radius = Vector3::Scale(box, t.lossyScale()).Length() / 2;
        // A collider of none of the kinds above leaves the mesh null and is not drawn.
        if (s.mesh && Renderer::BoxVisible(t, c->center(), box) &&
            !Beyond(t.TransformPoint(c->center()), s.radius))
            opaque_.push_back(s);
    }
}

// A spot light that shines, and its bulb.
void WorldPass::AddSpot(const Light& light, Lighting& lighting) {
    const Transform& t = light.transform();
    lighting.AddSpot(V(t.position()), V(t.forward()), Rgb(light.color) * light.intensity, light.spotAngle,
                     light.range);
    if (light.bulbSize <= 0) return;
    // Built from the position alone, so the light's own rotation and scale do not affect the bulb;
    // bulbSize is its diameter.
    glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), V(t.position())), glm::vec3(light.bulbSize));
    Shape bulb{&Unit(MeshShape::Sphere), m, light.color, 0, 0, 1};
    bulb.centre = V(t.position());
    opaque_.push_back(bulb);
}

// Sorts one object's renderers into the lists, then does the same for its active children. An
// inactive child is passed over with everything below it.
void WorldPass::Collect(const GameObject& o, std::vector<const Renderer*>& drawn) {
    bool hasMesh = false;
    for (MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
        hasMesh = true;
        bool mergeable = r->isStatic && r->color.a >= 0.999f && r->shape != MeshShape::Terrain;
        // Take comes before any test against the camera. If the merged set depended on what is in
        // view, turning the camera would rebuild the batches. When Take refuses a mesh that has
        // moved, it carries on below as an ordinary one.
        if (mergeable && r->isActiveAndEnabled() && statics_.Take(*r)) {
            if (r->castShadow && !Beyond(r->transform().TransformPoint(r->boundsCenter), 0))
                blobs_.Add(*r, true);
            continue;
        }
        if (!r->isVisible()) continue;
        const Transform& t = r->transform();
        Vector3 centre = t.TransformPoint(r->boundsCenter);
        float radius = Vector3::Scale(r->boundsSize, t.lossyScale()).Length() / 2;
        if (Beyond(centre, radius)) continue;
        AddMesh(*r, centre, radius);
        drawn.push_back(r);
        if (r->castShadow) blobs_.Add(*r, false);
    }
    if (!hasMesh) AddStandIns(o);
    for (auto& child : o.children())
        if (child->activeSelf()) Collect(*child, drawn);
}

// The merged static meshes, each part of the world culled on its own; its renderers count as
// drawn when it is.
void WorldPass::AddStatics(std::vector<const Renderer*>& drawn) {
    for (const StaticBatches::Batch& b : statics_.Settle()) {
        float radius = b.halfSize.Length();
        if (!Renderer::WorldBoxVisible(b.center, b.halfSize) || Beyond(b.center, radius)) continue;
        // The merged vertices are already in world metres, so the model matrix is the identity.
        Shape s{b.mesh, glm::mat4(1.0f), b.color, b.texture, b.shininess, b.emissive};
        s.centre = V(b.center);
        s.radius = radius;
        opaque_.push_back(s);
        drawn.insert(drawn.end(), b.members.begin(), b.members.end());
    }
}

void WorldPass::DrawShapes(const std::vector<Shape>& shapes) {
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    // Meshes wind their outside counter-clockwise in object space. The view mirrors Z (the
    // world is left-handed, GL's eye space right-handed), and so does a model with a negative
    // scale: each mirror turns the winding the eye sees.
    float viewHandedness = glm::determinant(glm::mat3(view_));
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    // Puts the binding in step with the texture variable below, which starts at 0.
    glBindTexture(GL_TEXTURE_2D, 0);
    // Only what changes from one shape to the next is sent again (all of it after a change of
    // program).
    GLenum front = GL_CCW;
    GLuint texture = 0;
    const Shape* last = nullptr;
    const LitProgram* program = nullptr;
    // Pushes the ground slightly back in depth, so that flat things lying on it win the depth test
    // instead of flickering.
    glPolygonOffset(1, 1);
    for (const Shape& s : shapes) {
        const LitProgram& u = LitFor(s);
        if (&u != program) {
            u.program.Use();
            program = &u;
            // Uniform values belong to a program, so nothing sent to the previous one can be
            // relied on.
            last = nullptr;
        }
        if (!last || s.ground != last->ground) {
            if (s.ground)
                glEnable(GL_POLYGON_OFFSET_FILL);
            else
                glDisable(GL_POLYGON_OFFSET_FILL);
        }
        // With a mirroring view, an ordinary model gives a negative product and clockwise fronts;
        // a mirrored model cancels that and goes back to counter-clockwise.
        bool oddMirrors = glm::determinant(glm::mat3(s.model)) * viewHandedness < 0;
        if (GLenum wanted = oddMirrors ? GL_CW : GL_CCW; wanted != front) glFrontFace(front = wanted);
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(s.model));
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(s.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        if (!last || s.color != last->color) glUniform4f(u.color, s.color.r, s.color.g, s.color.b, s.color.a);
        if (!last || bool(s.texture) != bool(last->texture)) glUniform1f(u.textured, s.texture ? 1.0f : 0.0f);
        if (!last || s.shininess != last->shininess) glUniform1f(u.shininess, s.shininess);
        if (!last || s.emissive != last->emissive) glUniform1f(u.emissive, s.emissive);
        if (s.spots.count > 0 && (!last || s.spots != last->spots)) {
            glUniform1i(u.spotCount, s.spots.count);
            glUniform4iv(u.spotIndex, 1, s.spots.index.data());
        }
        // The texture binding outlives a change of program, so it is tracked apart from last.
        if (s.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = s.texture);
        s.mesh->Draw();
        last = &s;
    }
    // Puts back the state this method changed, so the passes that follow are not culled, offset or
    // sampled by its settings.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindSampler(0, 0);
}

// Draws something small with one combination of program and state per call, since drivers may put
// off part of a shader's compilation until it is first used. Steps 0 to 15 cover the lit variants,
// 16 the sky and higher ones the shadows.
void WorldPass::WarmUp(int step) {
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, lightingBuffer_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    if (step < 16) {
        // Each variant with and without a texture, opaque and see-through.
        int variant = step / 4;
        // The low two bits choose the state and the rest the variant: step 13 is variant 3,
        // lit_[1][1], untextured and see-through.
        bool textured = step & 2, seeThrough = step & 1;
        lit_[variant / 2][variant % 2].program.Use();
        glBindSampler(0, sampler_);
        glBindTexture(GL_TEXTURE_2D, textured ? GroundTexture() : 0);
        glDepthMask(seeThrough ? GL_FALSE : GL_TRUE);
        if (seeThrough)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        Unit(MeshShape::Box).Draw();
        glBindSampler(0, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else if (step == 16) {
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        sky_.Use();
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, kSkyVertices);
    } else {
        blobs_.WarmUp();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void WorldPass::Draw(const Camera& camera, std::vector<const Renderer*>& drawn) {
    opaque_.clear();
    clear_.clear();
    blobs_.Clear();
    view_ = ViewMatrix(camera);
    // The preset's draw distance goes into the projection, matching the limit that Beyond culls
    // at.
    viewProjection_ = ProjectionMatrix(camera, preset_.drawDistance) * view_;
    cameraPosition_ = camera.transform().position();

    Lighting L;
    L.block.viewProjection = viewProjection_;
    L.block.cameraPosition = glm::vec4(V(cameraPosition_), 1);
    // Fog is complete at the nearer of the two limits, so things fade out before they are cut off.
    L.FogEndsAt(std::min(camera.farClip, preset_.drawDistance));
    if (const Environment* env = Environment::Current()) {
        L.block.ambient = glm::vec4(Rgb(env->ambient), 0);
        L.skyTop = Rgb(env->skyTop);
        L.block.fog = glm::vec4(Rgb(env->skyHorizon), env->fogDensity);
        L.stars = env->stars;
    }
    // The first active directional light becomes the sun and any others are ignored.
    for (const Light* light : Light::All()) {
        if (!light->gameObject().activeInHierarchy()) continue;
        const Transform& t = light->transform();
        if (light->kind == LightKind::Directional) {
            // A light shines along its forward axis, so the negated axis points from the ground
            // towards the sun.
            L.block.sunDirection = glm::vec4(-V(t.forward()), 0);
            L.block.sunColor = glm::vec4(Rgb(light->color) * light->intensity, 0);
            break;
        }
    }
    bool lampsOn = false;
    if (const Environment* env = Environment::Current()) lampsOn = env->lampsOn;
    // Spots marked as lamps count only while the Environment has its lamps on; without an
    // Environment they stay off.
    for (const Light* light : Light::All())
        if (light->kind == LightKind::Spot && light->gameObject().activeInHierarchy() &&
            (lampsOn || !light->lamp))
            AddSpot(*light, L);
    Engine& engine = Engine::Current();
    for (GameObject* root : engine.activeScene().RootObjects())
        if (root->activeSelf()) Collect(*root, drawn);
    for (GameObject* root : engine.persistentScene().RootObjects())
        if (root->activeSelf()) Collect(*root, drawn);
    // Has to follow both walks: Settle compares the full set of taken meshes, and a partial one
    // would look like a change.
    AddStatics(drawn);
    for (std::vector<Shape>* shapes : {&opaque_, &clear_})
        for (Shape& s : *shapes)
            s.spots = L.SpotsFor(s.centre, s.radius);
    glBindBuffer(GL_UNIFORM_BUFFER, lightingBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof L.block, &L.block, GL_STREAM_DRAW);
    // The sky is drawn above the horizon only; below it, what nothing covers is its colour.
    glClearColor(L.block.fog.r, L.block.fog.g, L.block.fog.b, 1);
    // Only colour is cleared here, so the depth buffer has to be clear already when Draw is
    // called.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, lightingBuffer_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glm::vec3 eye = V(cameraPosition_);
    // Distance to the near side of the shape's sphere, or 0 with the eye inside it. AddTerrain has
    // already set this for the ground.
    for (Shape& s : opaque_)
        if (!s.ground) s.order = std::max(glm::length(s.centre - eye) - s.radius, 0.0f);
    // Nearest first, so the depth test can reject hidden pixels before they are shaded. The ground
    // goes last because other things cover much of it.
    std::sort(opaque_.begin(), opaque_.end(), [](const Shape& a, const Shape& b) {
        if (a.ground != b.ground) return b.ground;
        return a.order < b.order;
    });
    DrawShapes(opaque_);

    // Shadows darken what is below them without hiding it and without writing depth.
    blobs_.Draw(viewProjection_);

    glDisable(GL_BLEND);
    sky_.Use();
    // Moving the origin to the eye cancels the camera's position, so the sky turns with the view
    // but does not shift as the camera travels.
    glm::mat4 atEye = glm::translate(viewProjection_, V(cameraPosition_));
    glUniformMatrix4fv(sky_.Uniform("uViewProjectionAtEye"), 1, GL_FALSE, glm::value_ptr(atEye));
    glUniform3fv(sky_.Uniform("uTop"), 1, glm::value_ptr(L.skyTop));
    glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(glm::vec3(L.block.fog)));
    glUniform3fv(sky_.Uniform("uSunDirection"), 1,
                 glm::value_ptr(glm::normalize(glm::vec3(L.block.sunDirection))));
    glUniform3fv(sky_.Uniform("uSunColor"), 1, glm::value_ptr(glm::vec3(L.block.sunColor)));
    glUniform1f(sky_.Uniform("uStars"), L.stars ? 1.0f : 0.0f);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyVertices);

    glEnable(GL_BLEND);
    // Blending needs whatever is behind to be there already, so these go farthest first, measured
    // to their centres.
    for (Shape& s : clear_)
        s.order = glm::length(s.centre - eye);
    std::sort(clear_.begin(), clear_.end(), [](const Shape& a, const Shape& b) { return a.order > b.order; });
    DrawShapes(clear_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace th::gl
