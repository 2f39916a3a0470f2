-- Brevix database: the ten tables, their column order (also the backup file's field order)
-- and the rows a new database starts with. No column holds NULL.

CREATE TABLE acompte (
  id_acompte INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_facture INT NOT NULL DEFAULT 0,
  date_acompte DATE NOT NULL,
  mode_paiement VARCHAR(255) NOT NULL DEFAULT '',
  montant VARCHAR(64) NOT NULL DEFAULT '',
  provenance VARCHAR(64) NOT NULL DEFAULT '',
  KEY acompte_facture (id_facture)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE categorie (
  id_categorie INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  categorie VARCHAR(255) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE client (
  id_client INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  date_creation DATE NOT NULL,
  civilite VARCHAR(32) NOT NULL DEFAULT '',
  nom VARCHAR(255) NOT NULL DEFAULT '',
  prenom VARCHAR(255) NOT NULL DEFAULT '',
  societe VARCHAR(255) NOT NULL DEFAULT '',
  adresse TEXT NOT NULL DEFAULT '',
  code_postal VARCHAR(32) NOT NULL DEFAULT '',
  ville VARCHAR(255) NOT NULL DEFAULT '',
  pays VARCHAR(64) NOT NULL DEFAULT '',
  tel_fixe VARCHAR(64) NOT NULL DEFAULT '',
  tel_port VARCHAR(64) NOT NULL DEFAULT '',
  fax VARCHAR(64) NOT NULL DEFAULT '',
  email VARCHAR(255) NOT NULL DEFAULT '',
  rcs VARCHAR(255) NOT NULL DEFAULT '',
  tva VARCHAR(255) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE configuration (
  id_configuration INT NOT NULL DEFAULT 1 PRIMARY KEY,
  logo TEXT NOT NULL DEFAULT '',
  ligne1_entete VARCHAR(255) NOT NULL DEFAULT '',
  ligne2_entete VARCHAR(255) NOT NULL DEFAULT '',
  ligne3_entete VARCHAR(255) NOT NULL DEFAULT '',
  ligne4_entete VARCHAR(255) NOT NULL DEFAULT '',
  ligne5_entete VARCHAR(255) NOT NULL DEFAULT '',
  encart_devis TEXT NOT NULL DEFAULT '',
  encart_bdc TEXT NOT NULL DEFAULT '',
  encart_facture TEXT NOT NULL DEFAULT '',
  encart_avoir TEXT NOT NULL DEFAULT '',
  texte_baspage TEXT NOT NULL DEFAULT '',
  devise VARCHAR(64) NOT NULL DEFAULT '',
  devise_details VARCHAR(255) NOT NULL DEFAULT '',
  autre_devise VARCHAR(64) NOT NULL DEFAULT '',
  taux_conversion VARCHAR(64) NOT NULL DEFAULT '',
  TauxTVA1 VARCHAR(64) NOT NULL DEFAULT '',
  TauxTVA2 VARCHAR(64) NOT NULL DEFAULT '',
  TauxTVA3 VARCHAR(64) NOT NULL DEFAULT '',
  TauxTVA4 VARCHAR(64) NOT NULL DEFAULT '',
  politesse TEXT NOT NULL DEFAULT '',
  calculatrice TEXT NOT NULL DEFAULT '',
  solde_caisse_depart VARCHAR(64) NOT NULL DEFAULT '',
  solde_caisse_mois VARCHAR(8) NOT NULL DEFAULT '',
  solde_caisse_annee VARCHAR(8) NOT NULL DEFAULT '',
  libelle_client VARCHAR(255) NOT NULL DEFAULT '',
  libelle_port VARCHAR(255) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE facture (
  id_facture INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  numero_facture INT NOT NULL DEFAULT 0,
  type_facture VARCHAR(32) NOT NULL DEFAULT '',
  id_client INT NOT NULL DEFAULT 0,
  client TEXT NOT NULL DEFAULT '',
  date_creation DATE NOT NULL,
  date_echeance DATE NOT NULL,
  mode_paiement VARCHAR(255) NOT NULL DEFAULT '',
  contenu MEDIUMTEXT NOT NULL DEFAULT '',
  port VARCHAR(64) NOT NULL DEFAULT '',
  acompte VARCHAR(64) NOT NULL DEFAULT '',
  commentaires TEXT NOT NULL DEFAULT '',
  id_categorie INT NOT NULL DEFAULT 0,
  transforme VARCHAR(64) NOT NULL DEFAULT '',
  est_imprime VARCHAR(8) NOT NULL DEFAULT '',
  KEY facture_type_numero (type_facture, numero_facture)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE mode_paiement (
  mode_paiement VARCHAR(255) NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE pays (
  pays VARCHAR(64) NOT NULL DEFAULT '' PRIMARY KEY
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Codes and rubrique names compare exactly: letter case and trailing blanks count.
CREATE TABLE reference (
  id_ref VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  rubrique VARCHAR(255) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  designation TEXT NOT NULL DEFAULT '',
  puht VARCHAR(64) NOT NULL DEFAULT '',
  tva VARCHAR(64) NOT NULL DEFAULT '',
  KEY reference_rubrique (rubrique),
  KEY reference_id (id_ref)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE versement (
  id_versement INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  id_facture INT NOT NULL DEFAULT 0,
  date_versement DATE NOT NULL,
  mode_paiement VARCHAR(255) NOT NULL DEFAULT '',
  montant VARCHAR(64) NOT NULL DEFAULT '',
  KEY versement_facture (id_facture)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sorties_espece (
  id_sortie INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  date_sortie DATE NOT NULL,
  montant_sortie VARCHAR(64) NOT NULL DEFAULT '',
  justificatif_sortie TEXT NOT NULL DEFAULT ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

INSERT INTO configuration VALUES (
  1, '',
  'Votre Entreprise SARL', '1 rue de la République', '75001 PARIS',
  'Tél. : 01 23 45 67 89', 'SIRET : 000 000 000 00000',
  'DEVIS', 'BON DE COMMANDE', 'FACTURE', 'AVOIR',
  'Merci de votre confiance.',
  'EUR', 'Euros', 'FRF', '6,55957',
  '20', '10', '5,5', '2,1',
  'Nous vous prions d''agréer, Madame, Monsieur, l''expression de nos salutations distinguées.',
  '', '0,00', '01', '2026',
  'Client', 'Frais de port');

INSERT INTO pays (pays) VALUES
  ('Allemagne'), ('Grande Bretagne'), ('Belgique'), ('Canada'), ('France'),
  ('Italie'), ('Suisse'), ('Etats-Unis'), ('Sénégal'), ('Autres');

INSERT INTO mode_paiement (mode_paiement) VALUES
  ('Chèque'), ('Espèces'), ('Carte bancaire'), ('Virement');
