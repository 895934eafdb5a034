#!/usr/bin/env python3
"""packaging/deploy/ checked with what Debian has: HAProxy reads its configuration, and
the compose file and the Kubernetes manifests parse as YAML and hold what an
orchestrator needs (probes on /ready and /health, resources, an autoscaler, a Service).

Usage: deploy_test.py SOURCE_DIR
"""
import os
import subprocess
import sys
import unittest

import yaml

DEPLOY = os.path.join(os.path.abspath(sys.argv[1]), "packaging", "deploy")


def path(name):
    return os.path.join(DEPLOY, name)


class DeployTest(unittest.TestCase):
    def test_haproxy_reads_its_configuration(self):
        run = subprocess.run(["haproxy", "-c", "-f", path("haproxy.cfg")],
                             capture_output=True, timeout=30)
        self.assertEqual(run.returncode, 0, run.stderr.decode())
        text = open(path("haproxy.cfg")).read()
        self.assertIn("option httpchk GET /ready", text)

    def test_compose_file(self):
        with open(path("compose.yaml")) as f:
            compose = yaml.safe_load(f)
        services = compose["services"]
        replicas = [s for s in services.values() if s.get("image") == "lumivane-serve"]
        self.assertEqual(len(replicas), 2)
        for name, service in services.items():
            if service in replicas:
                # Each replica names itself, which names its jobs' IDs for the balancer.
                self.assertEqual(service["command"][-2:], ["--instance", name])
        balancer = services["balancer"]
        self.assertIn("haproxy", balancer["image"])
        self.assertIn("./haproxy.cfg:/usr/local/etc/haproxy/haproxy.cfg:ro", balancer["volumes"])

    def test_kubernetes_manifests(self):
        with open(path("kubernetes.yaml")) as f:
            documents = {d["kind"]: d for d in yaml.safe_load_all(f)}
        self.assertEqual(sorted(documents), ["Deployment", "HorizontalPodAutoscaler", "Service"])
        container = documents["Deployment"]["spec"]["template"]["spec"]["containers"][0]
        self.assertEqual(container["readinessProbe"]["httpGet"]["path"], "/ready")
        self.assertEqual(container["livenessProbe"]["httpGet"]["path"], "/health")
        self.assertTrue(container["resources"]["requests"])
        self.assertTrue(container["resources"]["limits"]["memory"])
        target = documents["HorizontalPodAutoscaler"]["spec"]["scaleTargetRef"]
        self.assertEqual(target["name"], documents["Deployment"]["metadata"]["name"])
        labels = documents["Deployment"]["spec"]["template"]["metadata"]["labels"]
        self.assertEqual(documents["Service"]["spec"]["selector"], labels)

    def test_containerfile(self):
        lines = [l.strip() for l in open(path("Containerfile")) if l.strip() and not l.startswith("#")]
        self.assertTrue(lines[0].startswith("FROM docker.io/library/debian:12"), lines[0])
        self.assertIn('ENTRYPOINT ["lumivane-serve", "--listen", "0.0.0.0:8080"]', lines)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)
